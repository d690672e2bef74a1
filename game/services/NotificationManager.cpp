#include "game/services/NotificationManager.hpp"

#include "game/bridge/AndroidUtils.hpp"

#include <cstdint>

namespace brevo {

void NotificationManager::RegisterNotification() {}

void NotificationManager::ScheduleNotification(int timeFromNow, const std::string& alertText,
                                               const std::string& alertAction, int badgeNumber) {
  AndroidUtils::Instance()->CallStatic("scheduleNotification", {static_cast<std::int32_t>(timeFromNow), alertText,
                                                                alertAction, static_cast<std::int32_t>(badgeNumber)});
}

void NotificationManager::UnscheduleNotification() { AndroidUtils::Instance()->CallStatic("unscheduleNotification"); }

}  // namespace brevo
