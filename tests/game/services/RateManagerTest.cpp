#include "game/services/RateManager.hpp"

#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using RateManagerTest = test::BridgeTest;

TEST_F(RateManagerTest, AskingForAReviewCallsTheSdkAndAlwaysCountsAsDone) {
  EXPECT_TRUE(RateManager::Instance()->LaunchAppReview());
  EXPECT_TRUE(RateManager::Instance()->LaunchAppReview());
  const SdkCall review{SdkCall::Kind::Void, "launchAppReview", {}};
  EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{review, review}));
}

}  // namespace
}  // namespace brevo
