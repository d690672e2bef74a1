#pragma once
// The steering guide ("Prefabs/HelpView"): the blade in the middle turns at 200 degrees a second,
// its two tips drawing a red and a blue trail, while the arrows and the tip text show the drag that
// turns it. Every 3 seconds the guide switches sides: first a positive turn under "left_help",
// then a negative one under "right_help", and so on until the dialog closes.
//
//   HelpComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Text;
class UiTrailRenderer;
}  // namespace engine

namespace brevo {

class HelpComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/HelpView";
  static constexpr const char* CLOSE_BUTTON = "btnHelpClose";
  static constexpr float ROTATE_SPEED = 200.0f;  // degrees per second
  static constexpr float GUIDE_SECONDS = 3.0f;
  // The screen shape the trails' widths are drawn for; taller notch screens draw them thinner.
  static constexpr float REFERENCE_ASPECT = 16.0f / 9.0f;

  // Without the template the miss is logged and nothing opens.
  static void CreateAndPop();
  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> ndControl;
  engine::Handle<engine::GameObject> ndLeftUp;
  engine::Handle<engine::GameObject> ndLeftDown;
  engine::Handle<engine::GameObject> ndRightUp;
  engine::Handle<engine::GameObject> ndRightDown;
  engine::Handle<engine::Text> lblTips;
  engine::Handle<engine::UiTrailRenderer> redTail;
  engine::Handle<engine::UiTrailRenderer> blueTail;
  engine::Handle<engine::Text> lblTitle;  // optional: "help_title"

  bool leftRotation = false;
  engine::SequencePtr sequence;

  void Popup();
  void Close();
  // Switches sides and schedules the next switch in GUIDE_SECONDS.
  void ShowGuide();
  // Button handler: the button sound, then Close.
  void CloseClicked();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool started_ = false;
};

}  // namespace brevo
