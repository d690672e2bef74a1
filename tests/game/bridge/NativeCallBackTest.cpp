#include "game/bridge/NativeCallBack.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "game/bridge/NativeBridge.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/RemoteConfigManager.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

class NativeCallBackTest : public BridgeTest {
 public:
  void SetUp() override {
    BridgeTest::SetUp();
    AdsManager::Instance()->SetAdListener(&listener);
  }
  RecordingAdListener listener;
};

struct RouteCase {
  const char* method;
  const char* payload;
  std::vector<std::string> heard;
};

TEST_F(NativeCallBackTest, EachCallbackReachesItsHandler) {
  int remoteConfigCalls = 0;
  RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([&] { ++remoteConfigCalls; });
  const std::vector<RouteCase> cases = {
      {"onShowInterstitialAdStart", "", {}},
      {"onInterstitialAdFinished", R"({"channelName":"net"})", {"interstitialEnd:net"}},
      {"onShowVideoAdBegin", "", {"begin"}},
      {"onVideoAdFinished", R"({"isSkipped":false})", {"finished:rewarded"}},
      {"onShowVideoAdEnd", "", {"end"}},
      {"onRemoteConfigReceived", "", {}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.method);
    listener.events.clear();
    sdk->Send(c.method, c.payload);
    Frames(1);
    EXPECT_EQ(listener.events, c.heard);
  }
  EXPECT_EQ(remoteConfigCalls, 1);
  // The interstitial start is heard by the audio: it was paused, then resumed by the finish.
  EXPECT_FALSE(AdsManager::Instance()->audioPaused());
}

TEST_F(NativeCallBackTest, PayloadsOfSignalCallbacksAreNeverRead) {
  for (const char* method : {"onShowInterstitialAdStart", "onShowVideoAdBegin", "onShowVideoAdEnd",
                             "onRemoteConfigReceived"}) {
    sdk->Send(method, "{definitely not json");
  }
  Frames(1);
  EXPECT_FALSE(engine::Log::Captured("sdk payload"));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_TRUE(AdsManager::Instance()->IsInterstitialDisabled());
}

TEST_F(NativeCallBackTest, ACallbackForAManagerThatHasGoneIsDropped) {
  int remoteConfigCalls = 0;
  RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([&] { ++remoteConfigCalls; });
  engine::DestroyImmediate(AdsManager::Instance()->gameObject());
  engine::DestroyImmediate(RemoteConfigManager::Instance()->gameObject());
  for (const char* method : {"onShowInterstitialAdStart", "onInterstitialAdFinished", "onShowVideoAdBegin",
                             "onVideoAdFinished", "onShowVideoAdEnd", "onRemoteConfigReceived"}) {
    sdk->Send(method, R"({"isSkipped":false})");
  }
  Frames(1);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_EQ(remoteConfigCalls, 0);
  // Nobody is made to hear them, and none of them counts as unknown.
  EXPECT_FALSE(AdsManager::HasInstance());
  EXPECT_FALSE(RemoteConfigManager::HasInstance());
  EXPECT_FALSE(engine::Log::Captured("unknown callback"));
}

TEST_F(NativeCallBackTest, UnknownCallbackIsLoggedAndIgnored) {
  sdk->Send("onSomethingNew", "{}");
  Frames(1);
  EXPECT_TRUE(engine::Log::Captured("NativeCallBack unknown callback ignored: onSomethingNew"));
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(NativeCallBackTest, TheFirstReceiverSurvivesSceneLoadsAndALaterOneDoesNot) {
  engine::Scene& persistent = engine().scenes().persistentScene();
  EXPECT_EQ(receiver->scene(), &persistent);
  auto* second = engine::GameObject::Create("NativeCallBack");
  second->AddComponent<NativeCallBack>();
  EXPECT_NE(second->scene(), &persistent);
}

}  // namespace
}  // namespace brevo::test
