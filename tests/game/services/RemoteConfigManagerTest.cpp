#include "game/services/RemoteConfigManager.hpp"

#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using RemoteConfigManagerTest = test::BridgeTest;

TEST_F(RemoteConfigManagerTest, ReadyOnlyWhenTheSdkAnswersAboveZero) {
  struct Case {
    std::int32_t answer;
    bool ready;
  } cases[] = {{0, false}, {1, true}, {7, true}, {-1, false}};
  for (const Case& c : cases) {
    sdk->ClearCalls();
    sdk->SetInt("isRemoteConfigReady", c.answer);
    EXPECT_EQ(RemoteConfigManager::Instance()->IsRemoteConfigReady(), c.ready) << c.answer;
    EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{{SdkCall::Kind::Int, "isRemoteConfigReady", {}}}));
  }
}

TEST_F(RemoteConfigManagerTest, ValuesComeBackExactlyAsTheSdkGivesThem) {
  const std::string value = " {\"interval\": 45}\n";
  sdk->SetStr("getRemoteConfig", value);
  EXPECT_EQ(RemoteConfigManager::Instance()->GetRemoteConfig("ads_interval"), value);
  EXPECT_EQ(sdk->calls(),
            (std::vector<SdkCall>{{SdkCall::Kind::Str, "getRemoteConfig", {std::string("ads_interval")}}}));
}

TEST_F(RemoteConfigManagerTest, TheSdkCallbackRunsTheStoredActionEachTime) {
  // Without a stored action the callback is harmless.
  sdk->Send("onRemoteConfigReceived");
  Frames(1);
  RemoteConfigManager::Instance()->OnRemoteConfigReceived();

  int calls = 0;
  RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([&calls] { ++calls; });
  sdk->Send("onRemoteConfigReceived", "ignored payload");
  EXPECT_EQ(calls, 0) << "callbacks arrive in a later frame";
  Frames(1);
  EXPECT_EQ(calls, 1);
  sdk->Send("onRemoteConfigReceived");
  Frames(1);
  EXPECT_EQ(calls, 2);

  RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback(nullptr);
  sdk->Send("onRemoteConfigReceived");
  Frames(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace brevo
