#pragma once
// The failure dialog ("Prefabs/FailView"): restart, which hands back to its creator, and home,
// which leaves for the running game's menu scene (ScenePrefix + "MenuScene"). The bottom banner is
// up while it lives. The creator's action runs after the dialog is gone.
//
//   FailComponent::CreateAndPop([] { /* play the level again */ });
#include "engine/core/Object.hpp"
#include "game/ui/DialogParts.hpp"

#include <functional>

namespace engine {
class Text;
}

namespace brevo {

class FailComponent : public BottomBannerDialog {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/FailView";
  static constexpr const char* RESTART_BUTTON = "btnFailRestart";
  static constexpr const char* HOME_BUTTON = "btnFailHome";
  static constexpr const char* MENU_SCENE = "MenuScene";

  // Without the template the miss is logged and the action runs at once, as restart would.
  static void CreateAndPop(std::function<void()> reviveCallback);
  static void Register();

  // From the template.
  engine::Handle<engine::Text> lblTitle;    // optional: "fail_title"
  engine::Handle<engine::Text> lblRestart;  // optional: "restart_title"
  engine::Handle<engine::Text> lblHome;     // optional: "home_title"

  std::function<void()> reviveCallback;

  void Init(std::function<void()> reviveAction);
  void Popup();
  void Close();

  // Button handlers: the button sound first.
  // Closes, then runs the creator's action.
  void RestartClicked();
  // Closes and loads the menu scene; the creator's action does not run.
  void HomeClicked();
};

}  // namespace brevo
