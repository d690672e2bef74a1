#pragma once
// The pause dialog ("Prefabs/PauseView"): resume, restart and home. While it is open the game's
// time stands still (held under TIME_PAUSE from the popup until the dialog is destroyed, however
// it goes: a button, CloseAll, the scene unloading), and the bottom banner is up. Resume and
// restart run their creator's action; home leaves for "SelectScene" at normal speed.
//
//   PauseComponent::CreateAndPop([view] { view->ResumeGame(); }, [] { /* reload the level */ });
#include "engine/core/Object.hpp"
#include "game/ui/DialogParts.hpp"

#include <functional>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace brevo {

class PauseComponent : public BottomBannerDialog {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/PauseView";
  static constexpr const char* RESUME_BUTTON = "btnResume";
  static constexpr const char* RESTART_BUTTON = "btnRestart";
  static constexpr const char* HOME_BUTTON = "btnHome";
  static constexpr const char* SELECT_SCENE = "SelectScene";
  // The reason the dialog holds the game's time under (engine::Time::Pause).
  static constexpr const char* TIME_PAUSE = "pause dialog";

  // Without the template the miss is logged and resume runs at once, so the game goes on.
  static void CreateAndPop(std::function<void()> resume, std::function<void()> restart);
  static void Register();

  // From the template.
  engine::Handle<engine::Button> btnResume;
  engine::Handle<engine::Button> btnRestart;
  engine::Handle<engine::Text> lblTitle;    // optional: "pause_title"
  engine::Handle<engine::Text> lblResume;   // optional: "continue_title"
  engine::Handle<engine::Text> lblRestart;  // optional: "restart_title"
  engine::Handle<engine::Text> lblHome;     // optional: "home_title"

  std::function<void()> resumeAction;
  std::function<void()> restartAction;

  void InitWith(std::function<void()> resume, std::function<void()> restart);
  // Shows the dialog and stops the game's time.
  void Popup();
  void Close();

  // Button handlers: the button sound first. Resume and restart run their action, then close.
  void ResumeClicked();
  void RestartClicked();
  // Closes, sets the time scale to 1 and loads "SelectScene".
  void HomeClicked();

  void OnDestroy() override;

 private:
  void CloseAfter(std::function<void()> PauseComponent::*action);

  bool holdsTime_ = false;
};

}  // namespace brevo
