#include "game/services/NotificationManager.hpp"

#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using NotificationManagerTest = test::BridgeTest;

TEST_F(NotificationManagerTest, ScheduleSendsTheFourValuesInOrder) {
  NotificationManager::Instance()->ScheduleNotification(25920, "text", "title", 1);
  NotificationManager::Instance()->ScheduleNotification(2592000, "come back", "Brevo", 14);
  EXPECT_EQ(sdk->calls(),
            (std::vector<SdkCall>{
                {SdkCall::Kind::Void, "scheduleNotification",
                 {std::int32_t{25920}, std::string("text"), std::string("title"), std::int32_t{1}}},
                {SdkCall::Kind::Void, "scheduleNotification",
                 {std::int32_t{2592000}, std::string("come back"), std::string("Brevo"), std::int32_t{14}}},
            }));
}

TEST_F(NotificationManagerTest, UnscheduleIsOneCallAndRegisterAsksNothingOfTheSdk) {
  NotificationManager::Instance()->RegisterNotification();
  EXPECT_TRUE(sdk->calls().empty());
  NotificationManager::Instance()->UnscheduleNotification();
  EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{{SdkCall::Kind::Void, "unscheduleNotification", {}}}));
}

}  // namespace
}  // namespace brevo
