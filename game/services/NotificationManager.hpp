#pragma once
// Local reminder notifications, kept by the SDK: the whole set is replaced by one unschedule and
// fresh schedules each time the game goes to the background.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class NotificationManager : public PersistentSingleton<NotificationManager> {
 public:
  // The SDK asks for the permission itself; nothing to do here.
  void RegisterNotification();
  // timeFromNow in seconds; alertText is the message, alertAction its title.
  void ScheduleNotification(int timeFromNow, const std::string& alertText, const std::string& alertAction,
                            int badgeNumber);
  void UnscheduleNotification();
};

}  // namespace brevo
