#pragma once
// The first scene's one-time process set-up, and the reaction to the application going to the
// background and coming back: reminders scheduled while away, cancelled on return.
#include "engine/core/Component.hpp"

#include <array>
#include <string>

namespace brevo {

class GamePrepare : public engine::Component {
 public:
  // Reminder delays in days after the application went to the background.
  static constexpr std::array<float, 14> NOTIFICATION_DAYS = {0.3f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
  // Six reminder texts, used in turn.
  static constexpr int NOTIFICATION_TEXTS = 6;

  struct NotificationEntry {
    int timeFromNow = 0;  // seconds
    std::string alertText;
    std::string alertAction;
    int badgeNumber = 0;
  };
  // The reminder scheduled for schedule entry i (0 to 13), texts in the current language.
  static NotificationEntry GetNotificationEntry(int i);

  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void OnGameHide();
  void OnGameShow();
  void ScheduleNotifications();

  // The one-time set-up has run in this game (AppState keeps the mark for the root's lifetime).
  static bool inited();

 private:
  bool mPaused = false;
  // Only the copy that ran the set-up answers pause notices: the boot scene entered again brings a
  // second copy, and two listeners would schedule every reminder twice.
  bool bootedHere = false;
};

}  // namespace brevo
