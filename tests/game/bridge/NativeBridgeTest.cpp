#include "game/bridge/NativeBridge.hpp"

#include "engine/core/Log.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/services/AdsManager.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

class NativeBridgeTest : public BridgeTest {
 public:
  void SetUp() override {
    BridgeTest::SetUp();
    AdsManager::Instance()->SetAdListener(&listener);
  }
  RecordingAdListener listener;
};

TEST_F(NativeBridgeTest, CallbacksSentDuringACallArriveInTheNextFrameInOrder) {
  sdk->OnCall("showRewardVideoAd", {{"onShowVideoAdBegin", ""},
                                    {"onVideoAdFinished", R"({"isSkipped":true})"},
                                    {"onShowVideoAdEnd", ""}});
  AndroidUtils::Instance()->CallStatic("showRewardVideoAd", {"StoreMan"});
  EXPECT_TRUE(listener.events.empty());
  EXPECT_EQ(NativeBridge::Get().PendingCount(), 3u);

  Frames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:not", "end"}));
  EXPECT_EQ(NativeBridge::Get().PendingCount(), 0u);
}

// Sends the video's end from inside the begin callback, as an SDK answering at once would.
class ChainingListener : public RecordingAdListener {
 public:
  explicit ChainingListener(RecordingSdk& s) : sdk(s) {}
  void OnShowVideoAdBegin() override {
    RecordingAdListener::OnShowVideoAdBegin();
    sdk.Send("onShowVideoAdEnd");
  }
  RecordingSdk& sdk;
};

TEST_F(NativeBridgeTest, CallbackSentWhileDeliveringWaitsForTheFollowingFrame) {
  ChainingListener chaining(*sdk);
  AdsManager::Instance()->SetAdListener(&chaining);
  sdk->Send("onShowVideoAdBegin");
  Frames(1);
  EXPECT_EQ(chaining.events, std::vector<std::string>{"begin"});
  Frames(1);
  EXPECT_EQ(chaining.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(chaining.frames[1], chaining.frames[0] + 1);
}

TEST_F(NativeBridgeTest, CallbackWithoutAReceiverObjectIsDroppedWithAWarning) {
  engine::DestroyImmediate(receiver);
  sdk->Send("onShowVideoAdBegin");
  Frames(1);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_TRUE(engine::Log::Captured("native callback dropped, no receiver object NativeCallBack: onShowVideoAdBegin"));
}

TEST_F(NativeBridgeTest, InstallingAnotherSdkRedirectsCallsAndKeepsQueuedCallbacks) {
  sdk->Send("onShowVideoAdBegin");
  RecordingSdk& second = RecordingSdk::Install();
  EXPECT_EQ(DesktopSdk::Active(), nullptr);
  second.SetInt("isPad", 1);
  EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnInt("isPad"), 1);
  EXPECT_EQ(second.Methods(), std::vector<std::string>{"isPad"});
  Frames(1);
  EXPECT_EQ(listener.events, std::vector<std::string>{"begin"});
}

TEST(NativeBridgeDefault, AFreshEngineTalksToTheDesktopSdk) {
  engine::Engine engine;
  brevo::GameRoot root;
  EXPECT_NE(DesktopSdk::Active(), nullptr);
  EXPECT_EQ(AndroidUtils::Instance()->CallStaticReturnStr("getVersion"), BREVO_VERSION);
}

}  // namespace
}  // namespace brevo::test
