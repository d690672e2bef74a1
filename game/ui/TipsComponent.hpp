#pragma once
// A floating tip ("Prefabs/TipsView", or "Prefabs/TipsViewNoPlace"): a short message that appears
// in the middle of the screen above everything, drifts up a little and goes away by itself. It is
// not a dialog: it sits directly under "Canvas", never on the dialog stack, and takes no touches.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace brevo {

class TipsComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/TipsView";
  static constexpr const char* NO_PLACE_TEMPLATE = "Prefabs/TipsViewNoPlace";
  static constexpr const char* CANVAS_NAME = "Canvas";

  static void CreateAndPop(const std::string& tips);
  static void CreateAndPopBounce(const std::string& tips);
  static void CreateAndPopCorvane(const std::string& tips);
  static void Register();

  engine::Handle<engine::Text> lbTips;  // may be absent
  std::function<void()> closeAction;    // kept for callers; the tip never calls it
  // The tip's own animation: it holds, then rises by riseUnits over riseSeconds, and ends.
  float holdSeconds = 1.0f;
  float riseSeconds = 0.5f;
  float riseUnits = 80.0f;

  void InitWith(const std::string& tips);
  // Both put the tip last under "Canvas" at scale one in the middle of the screen.
  void Popup();
  void PopupBounce();
  // The end of the animation: the tip is destroyed.
  void OnAnimEnd();

  void Start() override;

 private:
  static TipsComponent* Make(const char* templatePath, const std::string& tips);
  void PlaceAtScreenCentre();
};

}  // namespace brevo
