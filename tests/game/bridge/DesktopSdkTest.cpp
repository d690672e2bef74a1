#include "game/bridge/DesktopSdk.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/Device.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/NativeBridge.hpp"
#include "game/bridge/NativeCallBack.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/RemoteConfigManager.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DesktopSdkTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DataDir::Set(dir.path().string());
    engine::Clock::Fix(engine::Clock::LocalMillisOf(2026, 5, 4, 3, 2, 1, 7));
    engine::GameObject::Create(NATIVE_CALLBACK_OBJECT)->AddComponent<NativeCallBack>();
    AdsManager::Instance()->SetAdListener(&listener);
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Clock::Reset();
    EngineTest::TearDown();
  }

  DesktopSdk& Use(DesktopSdkSettings settings = {}) {
    auto owned = std::make_unique<DesktopSdk>(std::move(settings), [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    DesktopSdk& sdk = *owned;
    AndroidUtils::SetSdk(std::move(owned));
    return sdk;
  }
  static DesktopSdkSettings Seconds(float s) {
    DesktopSdkSettings settings;
    settings.adSeconds = s;
    return settings;
  }
  AndroidUtils& utils() { return *AndroidUtils::Instance(); }

  TempDir dir;
  RecordingAdListener listener;
  std::vector<std::vector<std::string>> launched;
};

// --- adverts -------------------------------------------------------------------------------------------

TEST_F(DesktopSdkTest, RewardedVideoWatchedToTheEndInSimulatedTime) {
  DesktopSdk& sdk = Use(Seconds(2.0f));
  AdsManager::Instance()->ShowRewardVideoAd("StoreMan");
  const std::int64_t shownIn = engine::Time::frameCount();
  ASSERT_NE(sdk.panel(), nullptr);
  EXPECT_EQ(sdk.panel()->kind(), DesktopAdPanel::Kind::RewardedVideo);
  EXPECT_TRUE(sdk.panel()->skippable());
  EXPECT_TRUE(listener.events.empty());

  Frames(1);
  EXPECT_EQ(listener.events, std::vector<std::string>{"begin"});
  EXPECT_EQ(sdk.panel()->CountdownSeconds(), 2);
  RunFor(1.0f);
  EXPECT_EQ(sdk.panel()->CountdownSeconds(), 1);
  EXPECT_EQ(listener.events.size(), 1u);

  RunFor(1.1f);
  EXPECT_EQ(sdk.panel(), nullptr);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:rewarded", "end"}));
  EXPECT_GT(listener.frames[0], shownIn);
  // The video ran for its two seconds of frames between the begin and the finish.
  EXPECT_GE(listener.frames[1] - listener.frames[0], 119);
  EXPECT_EQ(listener.frames[2], listener.frames[1]);
  EXPECT_TRUE(AdsManager::Instance()->interstitialEnabled());
}

TEST_F(DesktopSdkTest, RewardedVideoSkippedEndsNotWatched) {
  DesktopSdk& sdk = Use(Seconds(5.0f));
  AdsManager::Instance()->ShowRewardVideoAd("StoreMan");
  RunFor(0.5f);
  ASSERT_TRUE(sdk.PressSkip());
  EXPECT_FALSE(sdk.PressSkip());
  EXPECT_EQ(listener.events.size(), 1u);

  Frames(2);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:not", "end"}));
  EXPECT_LT(listener.frames[1], listener.frames[0] + 60);
  EXPECT_EQ(sdk.panel(), nullptr);
}

TEST_F(DesktopSdkTest, VideoCountsDownOnUnscaledTime) {
  DesktopSdk& sdk = Use(Seconds(1.0f));
  engine::Time::SetTimeScale(0.0f);
  AdsManager::Instance()->ShowRewardVideoAd("StoreMan");
  RunFor(1.2f);
  EXPECT_EQ(sdk.panel(), nullptr);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:rewarded", "end"}));
}

TEST_F(DesktopSdkTest, InterstitialStaysUpForItsTimeAndCannotBeSkipped) {
  DesktopSdk& sdk = Use(Seconds(3.0f));
  AdsManager& ads = *AdsManager::Instance();
  ads.Init(30);
  engine::Clock::Advance(30'000);
  bool ended = false;
  ASSERT_TRUE(ads.ShowInterstitial(AdsPlace::Pass, [&] { ended = true; }));
  ASSERT_NE(sdk.panel(), nullptr);
  EXPECT_EQ(sdk.panel()->kind(), DesktopAdPanel::Kind::Interstitial);
  EXPECT_FALSE(sdk.PressSkip());

  Frames(1);
  EXPECT_TRUE(ads.audioPaused());
  RunFor(2.5f);
  EXPECT_FALSE(ended);
  RunFor(0.6f);
  EXPECT_TRUE(ended);
  EXPECT_EQ(listener.events, std::vector<std::string>{"interstitialEnd:desktop"});
  EXPECT_FALSE(ads.audioPaused());
  EXPECT_EQ(sdk.panel(), nullptr);
}

// As on a phone, the game stands still under a full-screen advert; the panel's own countdown runs
// on the frame clock, and game time goes on once the panel has gone.
TEST_F(DesktopSdkTest, AFullScreenPanelHoldsGameTimeStillWhileItCountsDown) {
  struct Case {
    const char* name;
    const char* show;
    bool skip;
  };
  for (const Case& c : {Case{"interstitial", "showInterstitalAd", false},
                        Case{"video watched", "showRewardVideoAd", false},
                        Case{"video skipped", "showRewardVideoAd", true}}) {
    SCOPED_TRACE(c.name);
    DesktopSdk& sdk = Use(Seconds(1.0f));
    Frames(1);
    utils().CallStatic(c.show, {"default"});
    EXPECT_TRUE(engine::Time::PausedBy(DesktopSdk::ADVERT_PAUSE));
    const float gameTime = engine::Time::time();
    RunFor(0.5f);
    ASSERT_NE(sdk.panel(), nullptr);
    EXPECT_LT(sdk.panel()->secondsLeft(), 0.55f);
    if (c.skip) {
      ASSERT_TRUE(sdk.PressSkip());
    }
    for (int i = 0; i < 60 && sdk.panel(); ++i) Frames(1);
    EXPECT_EQ(sdk.panel(), nullptr);
    EXPECT_FALSE(engine::Time::PausedBy(DesktopSdk::ADVERT_PAUSE));
    EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "no game time passed under the panel";
    Frames(2);
    EXPECT_GT(engine::Time::time(), gameTime);
  }
}

TEST_F(DesktopSdkTest, NoPanelNoPauseAndAReplacedSdkLeavesNoPauseBehind) {
  DesktopSdkSettings never;
  never.ads = AdReadiness::Never;
  Use(never);
  utils().CallStatic("showInterstitalAd", {"default"});
  utils().CallStatic("showRewardVideoAd", {"StoreMan"});
  EXPECT_FALSE(engine::Time::PausedBy(DesktopSdk::ADVERT_PAUSE));

  Use(Seconds(5.0f));
  utils().CallStatic("showRewardVideoAd", {"StoreMan"});
  ASSERT_TRUE(engine::Time::PausedBy(DesktopSdk::ADVERT_PAUSE));
  Use();
  EXPECT_FALSE(engine::Time::PausedBy(DesktopSdk::ADVERT_PAUSE));
}

TEST_F(DesktopSdkTest, ReadinessFollowsTheSetting) {
  DesktopSdkSettings never;
  never.ads = AdReadiness::Never;
  Use(never);
  EXPECT_EQ(utils().CallStaticReturnInt("isRewardVideoReady"), 0);
  EXPECT_EQ(utils().CallStaticReturnInt("isInterstitialAdReady", {"default"}), 0);
  Use();
  EXPECT_EQ(utils().CallStaticReturnInt("isRewardVideoReady"), 1);
  EXPECT_EQ(utils().CallStaticReturnInt("isInterstitialAdReady", {"default"}), 1);
}

// Random readiness is drawn once per advert cycle: every answer agrees until the advert is shown
// (when it was ready) or the failed load is tried again (when it was not), and the sequence of
// cycles repeats for the same seed.
TEST_F(DesktopSdkTest, RandomReadinessHoldsForAWholeCycleAndRepeatsForTheSameSeed) {
  const auto cycles = [&](std::uint32_t seed) {
    DesktopSdkSettings settings;
    settings.ads = AdReadiness::Random;
    settings.adSeed = seed;
    settings.adSeconds = 0.05f;
    settings.adReloadSeconds = 0.1f;
    DesktopSdk& sdk = Use(settings);
    std::string out;
    for (int cycle = 0; cycle < 24; ++cycle) {
      const bool video = utils().CallStaticReturnInt("isRewardVideoReady") > 0;
      for (int ask = 0; ask < 5; ++ask) {
        EXPECT_EQ(utils().CallStaticReturnInt("isRewardVideoReady") > 0, video) << "seed " << seed << " cycle " << cycle;
        Frames(1);
      }
      out += video ? 'y' : 'n';
      if (video) {
        utils().CallStatic("showRewardVideoAd", {"StoreMan"});
        EXPECT_NE(sdk.panel(), nullptr) << "a ready video shows";
        for (int i = 0; i < 30 && sdk.panel(); ++i) Frames(1);
      } else {
        RunFor(0.1f);  // the failed load is tried again
      }
    }
    return out;
  };
  const std::string first = cycles(7);
  EXPECT_EQ(cycles(7), first);
  EXPECT_NE(cycles(8), first);
  EXPECT_NE(first.find('y'), std::string::npos);
  EXPECT_NE(first.find('n'), std::string::npos);
}

TEST_F(DesktopSdkTest, InterstitialsAndVideosLoadOnCyclesOfTheirOwn) {
  DesktopSdkSettings settings;
  settings.ads = AdReadiness::Random;
  settings.adSeconds = 0.05f;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    settings.adSeed = seed;
    DesktopSdk& sdk = Use(settings);
    const int interstitial = utils().CallStaticReturnInt("isInterstitialAdReady", {"default"});
    if (utils().CallStaticReturnInt("isRewardVideoReady") > 0) {
      utils().CallStatic("showRewardVideoAd", {"StoreMan"});
      for (int i = 0; i < 30 && sdk.panel(); ++i) Frames(1);
    }
    utils().CallStaticReturnInt("isRewardVideoReady");
    EXPECT_EQ(utils().CallStaticReturnInt("isInterstitialAdReady", {"default"}), interstitial) << "seed " << seed;
  }
}

TEST_F(DesktopSdkTest, UnderRandomReadinessAShowOfAnAdvertThatIsNotReadyEndsAtOnce) {
  DesktopSdkSettings settings;
  settings.ads = AdReadiness::Random;
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    settings.adSeed = seed;
    DesktopSdk& sdk = Use(settings);
    if (utils().CallStaticReturnInt("isRewardVideoReady") > 0) continue;
    utils().CallStatic("showRewardVideoAd", {"StoreMan"});
    EXPECT_EQ(sdk.panel(), nullptr);
    Frames(1);
    ASSERT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:not", "end"})) << "seed " << seed;
    return;
  }
  FAIL() << "no seed gave a video that was not ready";
}

TEST_F(DesktopSdkTest, AShowThatCannotRunIsStillAnsweredAsNotWatched) {
  DesktopSdkSettings never;
  never.ads = AdReadiness::Never;
  DesktopSdk& sdk = Use(never);
  utils().CallStatic("showRewardVideoAd", {"StoreMan"});
  utils().CallStatic("showInterstitalAd", {"default"});
  EXPECT_EQ(sdk.panel(), nullptr);
  Frames(1);
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"begin", "finished:not", "end", "interstitialEnd:desktop"}));
}

TEST_F(DesktopSdkTest, BannerStripShownUntilRemoved) {
  DesktopSdk& sdk = Use();
  AdsManager& ads = *AdsManager::Instance();
  EXPECT_FALSE(ads.IsShowBannerAds("bottom"));
  ads.ShowBannerAd("bottom");
  EXPECT_TRUE(sdk.bannerShown());
  EXPECT_TRUE(ads.IsShowBannerAds("bottom"));
  ads.RemoveBannerAd("bottom");
  EXPECT_FALSE(sdk.bannerShown());
}

TEST_F(DesktopSdkTest, NativeSlotShownWithItsOffsetsUntilRemovedAndAskedAboutTruly) {
  DesktopSdk& sdk = Use();
  AdsManager& ads = *AdsManager::Instance();
  EXPECT_FALSE(ads.IsShowNativeAd("ads"));
  ads.ShowNativeAd("ads", 12, 34);
  EXPECT_TRUE(sdk.nativeShown());
  EXPECT_EQ(sdk.nativeX(), 12);
  EXPECT_EQ(sdk.nativeY(), 34);
  EXPECT_TRUE(ads.IsShowNativeAd("ads"));
  ads.RemoveNativeAd("ads");
  EXPECT_FALSE(sdk.nativeShown());
  EXPECT_FALSE(ads.IsShowNativeAd("ads"));

  utils().CallStatic("showNativeAd", {"ads"});
  EXPECT_FALSE(sdk.nativeShown()) << "without its offsets the call is refused";
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk bad arguments for showNativeAd"));
}

// --- analytics, vibration, review, share -------------------------------------------------------------

TEST_F(DesktopSdkTest, AnalyticsAppendOneJsonLinePerEvent) {
  Use();
  AnalyseManager::Instance()->TrackLoginEvent();
  AnalyseManager::Instance()->TrackEvent("LevelFail", {{"level", "7"}, {"level-7", "43"}});
  utils().CallStatic("trackEvent", {"Odd", "not json"});

  const auto lines = ReadLines(dir.file("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"event":"login","params":{},"time":"2026-05-04 03:02:01.007"})");
  EXPECT_EQ(lines[1],
            R"({"event":"Zintar_LevelFail","params":{"level":"7","level-7":"43"},"time":"2026-05-04 03:02:01.007"})");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"], "not json");
}

TEST_F(DesktopSdkTest, VibrationShakesTheScreenBrieflyAndLightIsWeaker) {
  DesktopSdk& sdk = Use();
  utils().CallStatic("vibrateShort");
  const float full = sdk.shakeStrength();
  EXPECT_GT(full, 0.0f);
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk vibrate short"));
  utils().CallStatic("vibrate", {"light"});
  EXPECT_GT(sdk.shakeStrength(), 0.0f);
  EXPECT_LT(sdk.shakeStrength(), full);
  RunFor(1.0f);
  EXPECT_EQ(sdk.shakeStrength(), 0.0f);
  utils().CallStatic("vibrateLong");
  EXPECT_GT(sdk.shakeSecondsLeft(), 0.3f);
}

TEST_F(DesktopSdkTest, PresenterSeesTheStateEveryFrame) {
  DesktopSdk& sdk = Use(Seconds(1.0f));
  std::vector<int> countdowns;
  sdk.SetPresenter([&](const DesktopSdk& s) { countdowns.push_back(s.panel() ? s.panel()->CountdownSeconds() : -1); });
  utils().CallStatic("showRewardVideoAd", {"StoreMan"});
  RunFor(1.5f);
  ASSERT_GE(countdowns.size(), 80u);
  EXPECT_EQ(countdowns.front(), 1);
  EXPECT_EQ(countdowns.back(), -1);
}

TEST_F(DesktopSdkTest, ReviewPromptAndShareAreNoted) {
  DesktopSdk& sdk = Use();
  utils().CallStatic("launchAppReview");
  EXPECT_EQ(sdk.reviewPrompts(), 1);
  utils().CallStatic("systemShare", {"shot.png", "Try this"});
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk share shot.png: Try this"));
}

// --- e-mail and the store page -----------------------------------------------------------------------

TEST_F(DesktopSdkTest, EmailOpensAnEncodedMailtoThroughXdgOpenWithoutAShell) {
  Use();
  utils().CallStatic("sendEmail", {"feedback@brevo.example", "Brevo v0.1 & more", "Hi;\n$(rm -rf ~) `x` 钻"});
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{
                             "xdg-open",
                             "mailto:feedback@brevo.example?subject=Brevo%20v0.1%20%26%20more&body=Hi%3B%0A%24%28rm%20-rf%20"
                             "~%29%20%60x%60%20%E9%92%BB"}));
}

TEST_F(DesktopSdkTest, StorePageOpensTheMarketUrlOfThePackage) {
  Use();
  utils().CallStatic("openApplicationMarket", {"com.kelvaro.brevo"});
  utils().CallStatic("openApplicationMarket", {"a b&c"});
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "market://details?id=com.kelvaro.brevo"}));
  EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "market://details?id=a%20b%26c"}));
}

TEST_F(DesktopSdkTest, WithoutPermissionNothingIsStarted) {
  AndroidUtils::SetSdk(std::make_unique<DesktopSdk>());
  utils().CallStatic("sendEmail", {"a@b.c", "s", "b"});
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk external programs are off, not opening: mailto:a@b.c?subject=s&body=b"));
}

// --- notifications and remote configuration ------------------------------------------------------------

TEST_F(DesktopSdkTest, NotificationsAreKeptInTheirFileUntilUnscheduled) {
  Use();
  utils().CallStatic("scheduleNotification", {3600, "Come back", "Brevo", 1});
  utils().CallStatic("scheduleNotification", {7200, "Gifts wait", "Brevo", 2});
  const auto read = [&] { return nlohmann::json::parse(std::ifstream(dir.file("notifications.json"))); };
  auto list = read();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["text"], "Gifts wait");
  EXPECT_EQ(list[1]["badge"], 2);
  EXPECT_EQ(list[0]["fireAt"], engine::Clock::NowLocalMillis() + 3'600'000);

  utils().CallStatic("unscheduleNotification");
  EXPECT_TRUE(read().empty());
}

TEST_F(DesktopSdkTest, RemoteConfigurationComesFromItsFile) {
  std::ofstream(dir.file("remote_config.json")) << R"({"banner":"off","level_cap":40})";
  Use();
  int received = 0;
  RemoteConfigManager::Instance()->SetRemoteConfigReceivedCallback([&] { ++received; });
  EXPECT_EQ(utils().CallStaticReturnInt("isRemoteConfigReady"), 1);
  EXPECT_EQ(utils().CallStaticReturnStr("getRemoteConfig", {"banner"}), "off");
  EXPECT_EQ(utils().CallStaticReturnStr("getRemoteConfig", {"level_cap"}), "40");
  EXPECT_EQ(utils().CallStaticReturnStr("getRemoteConfig", {"missing"}), "");
  EXPECT_EQ(received, 0);
  Frames(1);
  EXPECT_EQ(received, 1);
}

TEST_F(DesktopSdkTest, MissingOrBrokenRemoteConfigurationIsNotReady) {
  Use();
  EXPECT_EQ(utils().CallStaticReturnInt("isRemoteConfigReady"), 0);
  std::ofstream(dir.file("remote_config.json")) << "[1, 2";
  Use();
  EXPECT_EQ(utils().CallStaticReturnInt("isRemoteConfigReady"), 0);
  EXPECT_EQ(utils().CallStaticReturnStr("getRemoteConfig", {"x"}), "");
  EXPECT_TRUE(engine::Log::Captured("remote configuration"));
  EXPECT_TRUE(engine::Log::Captured("remote_config.json is broken"));
}

// --- device answers and bad calls ------------------------------------------------------------------------

TEST_F(DesktopSdkTest, TabletFromTheWindowShapeUnlessSet) {
  struct Case {
    int width, height;
    std::optional<bool> setting;
    int expected;
  };
  for (const Case& c : {Case{540, 960, {}, 0}, Case{1080, 2340, {}, 0}, Case{768, 1024, {}, 1},
                        Case{1024, 768, {}, 1}, Case{1200, 1920, {}, 1}, Case{768, 1024, false, 0},
                        Case{540, 960, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Device::SetScreenSize(c.width, c.height);
    DesktopSdkSettings settings;
    settings.isPad = c.setting;
    Use(settings);
    EXPECT_EQ(utils().CallStaticReturnInt("isPad"), c.expected);
  }
}

TEST_F(DesktopSdkTest, NotchAndVersion) {
  Use();
  EXPECT_EQ(utils().CallStaticReturnInt("isNotchScreen"), 0);
  EXPECT_EQ(utils().CallStaticReturnStr("getVersion"), BREVO_VERSION);
  DesktopSdkSettings notch;
  notch.notchScreen = true;
  Use(notch);
  EXPECT_EQ(utils().CallStaticReturnInt("isNotchScreen"), 1);
}

TEST_F(DesktopSdkTest, CallsWithWrongArgumentsOrUnknownNamesAreLoggedAndDoNothing) {
  Use();
  utils().CallStatic("scheduleNotification", {"3600", "text"});
  utils().CallStatic("sendEmail", {1, 2, 3});
  EXPECT_EQ(utils().CallStaticReturnInt("noSuchMethod", {5}), 0);
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk bad arguments for scheduleNotification: (\"3600\", \"text\")"));
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk bad arguments for sendEmail: (1, 2, 3)"));
  EXPECT_TRUE(engine::Log::Captured("DesktopSdk unknown method noSuchMethod(5)"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("notifications.json")));
  EXPECT_TRUE(launched.empty());
}

TEST(DesktopSdkSettingsParse, AdReadinessNames) {
  EXPECT_EQ(DesktopSdkSettings::ParseAdReadiness("always"), AdReadiness::Always);
  EXPECT_EQ(DesktopSdkSettings::ParseAdReadiness("never"), AdReadiness::Never);
  EXPECT_EQ(DesktopSdkSettings::ParseAdReadiness("random"), AdReadiness::Random);
  EXPECT_EQ(DesktopSdkSettings::ParseAdReadiness("Always"), std::nullopt);
  EXPECT_EQ(DesktopSdkSettings::ParseAdReadiness(""), std::nullopt);
}

}  // namespace
}  // namespace brevo::test
