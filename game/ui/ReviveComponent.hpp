#pragma once
// The revive offer ("Prefabs/ReviveView"): a four-second count-down (the label reads 3, 2, 1, 0
// and never a negative number) and a continue button that offers the "revive" video. The dialog
// closes by itself when the count-down runs out, or after a watched video, or by its close
// button; its creator then hears reviveCallback(revived), after the dialog is gone. Pressing
// continue without a ready video changes nothing; once a video was offered the count-down stays
// halted, so a video that ends without reward leaves the offer open until the player closes it.
//
//   ReviveComponent::CreateAndPop([](bool revived) { /* go on, or give up */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>

namespace engine {
class Text;
}

namespace brevo {

class ReviveComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/ReviveView";
  static constexpr const char* CONTINUE_BUTTON = "btnReviveContinue";
  static constexpr const char* CLOSE_BUTTON = "btnReviveClose";
  static constexpr const char* VIDEO_NAME = "revive";
  static constexpr float COUNT_DOWN_SECONDS = 4.0f;

  // Without the template the miss is logged and reviveCallback(false) runs at once.
  static void CreateAndPop(std::function<void(bool)> reviveCallback);
  static void Register();

  // From the template.
  engine::Handle<engine::Text> countDownText;
  engine::Handle<engine::Text> lblTitle;     // optional: "revive_title"
  engine::Handle<engine::Text> lblContinue;  // optional: "continue_title"

  std::function<void(bool)> reviveCallback;
  bool revived = false;
  float time = COUNT_DOWN_SECONDS;
  bool stopped = false;

  void Init(std::function<void(bool)> reviveAction);
  void Popup();
  // Closes the dialog (destroying this component), then reviveCallback(revived).
  void Close();

  // Button handlers: the button sound first.
  void ContinueClicked();
  void CloseClicked();

  // The count-down, in game time.
  void Update() override;

 private:
  void ShowCount();
};

}  // namespace brevo
