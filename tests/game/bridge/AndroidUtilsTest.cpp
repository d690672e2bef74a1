#include "game/bridge/AndroidUtils.hpp"

#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

using AndroidUtilsTest = BridgeTest;
using K = SdkCall::Kind;

TEST_F(AndroidUtilsTest, CallsReachTheSdkWithNameKindAndArgumentsInOrder) {
  sdk->SetInt("isRewardVideoReady", 3);
  sdk->SetStr("getRemoteConfig", "value");
  AndroidUtils* utils = AndroidUtils::Instance();

  utils->CallStatic("scheduleNotification", {86400, "text", "title", 1});
  EXPECT_EQ(utils->CallStaticReturnInt("isRewardVideoReady"), 3);
  EXPECT_EQ(utils->CallStaticReturnStr("getRemoteConfig", {"key"}), "value");
  EXPECT_EQ(utils->CallStaticReturnInt("isPad"), 0);
  EXPECT_EQ(utils->CallStaticReturnStr("getVersion"), "");

  const std::vector<SdkCall> expected = {
      {K::Void, "scheduleNotification", {86400, "text", "title", 1}},
      {K::Int, "isRewardVideoReady", {}},
      {K::Str, "getRemoteConfig", {"key"}},
      {K::Int, "isPad", {}},
      {K::Str, "getVersion", {}},
  };
  EXPECT_EQ(sdk->calls(), expected);
}

TEST_F(AndroidUtilsTest, IntegerAndTextArgumentsStayDistinct) {
  AndroidUtils::Instance()->CallStatic("scheduleNotification", {"86400", 86400});
  const SdkArgs& args = sdk->calls().at(0).args;
  EXPECT_TRUE(std::holds_alternative<std::string>(args.at(0)));
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(args.at(1)));
}

TEST_F(AndroidUtilsTest, HoldsTheJavaClassName) {
  EXPECT_EQ(AndroidUtils::Instance()->javaClass(), "com.kelvaro.mirokit.MirokitJNIBridge");
}

}  // namespace
}  // namespace brevo::test
