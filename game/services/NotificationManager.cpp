#include "game/services/NotificationManager.hpp"

namespace brevo {

void NotificationManager::ScheduleNotification(int, const std::string&, const std::string&, int) {}
void NotificationManager::UnscheduleNotification() {}

}  // namespace brevo
