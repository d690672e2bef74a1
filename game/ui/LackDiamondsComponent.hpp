#pragma once
// The not-enough-diamonds offer ("Prefabs/LackDiamondsView"): "+300" diamonds for a video. The
// watch button leaves the offer open (the reward gate shows its own reward for a video without a
// result action); the close button ends it. The bottom banner stays up while it is open.
#include "engine/core/Object.hpp"
#include "game/ui/DialogParts.hpp"

#include <functional>

namespace engine {
class Text;
}

namespace brevo {

class LackDiamondsComponent : public BottomBannerDialog {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/LackDiamondsView";
  static constexpr const char* WATCH_BUTTON = "btnLackWatch";
  static constexpr const char* CLOSE_BUTTON = "btnLackClose";
  static constexpr const char* VIDEO_NAME = "lack_diamonds";

  // Without the template the miss is logged and action runs at once.
  static void CreateAndPop(std::function<void()> action);
  static void Register();

  engine::Handle<engine::Text> diamondText;  // from the template
  std::function<void()> endAction;

  void InitWith(std::function<void()> action);
  void Popup();
  // endAction first, then the dialog closes (destroying this component).
  void Close();

  void OkClicked();
  void CloseClicked();
};

}  // namespace brevo
