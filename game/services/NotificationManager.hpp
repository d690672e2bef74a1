#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class NotificationManager : public PersistentSingleton<NotificationManager> {
 public:
  void ScheduleNotification(int timeFromNow, const std::string& alertText, const std::string& alertAction,
                            int badgeNumber);
  void UnscheduleNotification();
};

}  // namespace brevo
