/*
 * Checks when adverts may be shown, which SDK calls that causes, and how the SDK's answers come
 * back to the listener, the end action and the music. Requests go out through a recording SDK; its
 * callbacks are queued with Send or scripted with OnCall and handled when a frame runs. Time rules
 * are tested by moving the clock by exact amounts, so the fixture first sets a known interval and
 * start time. An interstitial or video in progress closes the gate until its end callback, which
 * is why the helpers play a whole advert. The audio tests add a playing track to the same fixture.
 */
#include "game/services/AdsManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// Clock::Advance takes milliseconds, while SetAdInterval and DisableInterstitialWithTime take
// seconds and are given plain numbers.
constexpr std::int64_t SECOND = 1000;

// Members are public because the arrange functions of the refusal cases are plain lambdas that
// drive the fixture from outside.
class AdsManagerTest : public BridgeTest {
 public:
  void SetUp() override {
    BridgeTest::SetUp();
    ads = AdsManager::Instance();
    // Starts the interval at the current clock, so the gate is closed until 30 s have been added;
    // tests that need an advert advance the clock first.
    ads->Init(AppState::Instance()->DefaultAdsInterval);
    ads->SetAdListener(&listener);
    sdk->SetInt("isInterstitialAdReady", 1);
    sdk->SetInt("isRewardVideoReady", 1);
  }

  // One whole interstitial through the bridge, finished `afterMillis` after it started.
  void RunInterstitial(std::int64_t afterMillis = 0) {
    // The gate must be open when this is called. A failed assertion leaves only this helper, not
    // the calling test.
    ASSERT_TRUE(ads->ShowInterstitial(AdsPlace::Pass));
    engine::Clock::Advance(afterMillis);
    sdk->Send("onInterstitialAdFinished", R"({"channelName":"net"})");
    // The finish is only queued by Send; the frame delivers it and reopens the gate.
    Frames(1);
  }
  // One whole rewarded video through the bridge.
  void RunVideo() {
    // Clock time does not move in here, so the start and the end of the video fall on the same
    // millisecond and later waits count from both.
    ads->ShowRewardVideoAd("StoreMan");
    sdk->Send("onShowVideoAdBegin");
    sdk->Send("onVideoAdFinished", R"({"isSkipped":false})");
    sdk->Send("onShowVideoAdEnd");
    Frames(1);
  }
  // Uses at, so it needs the place table that Init builds.
  std::int64_t PassLastShow() const { return ads->adPlaces().at(AdsPlace::Pass).lastShowTime; }

  AdsManager* ads = nullptr;
  RecordingAdListener listener;
};

// --- the SDK calls behind each operation ---------------------------------------------------------

struct ContractCase {
  // One operation, the SDK answers it meets and the complete list of calls it may make.
  const char* name;
  std::vector<std::pair<std::string, int>> answers;
  std::function<void(AdsManager&)> action;
  std::vector<SdkCall> expected;
};

using K = SdkCall::Kind;

TEST_F(AdsManagerTest, EachOperationCallsTheContractMethodsWithTheirArguments) {
  // Operations that first ask the SDK appear with both answers: 0 and 1 for the banner, the video
  // and the native advert. A row with an empty answer list makes the same call whatever the SDK
  // replies.
  const std::vector<ContractCase> cases = {
      {"banner shown when none is up",
       {{"isShowBannerAd", 0}},
       [](AdsManager& a) { a.ShowBannerAd("bottom"); },
       {{K::Int, "isShowBannerAd", {"bottom"}}, {K::Void, "showBannerAd", {"bottom"}}}},
      {"banner already up sends nothing more",
       {{"isShowBannerAd", 1}},
       [](AdsManager& a) { a.ShowBannerAd("bottom"); },
       {{K::Int, "isShowBannerAd", {"bottom"}}}},
      {"banner removed", {}, [](AdsManager& a) { a.RemoveBannerAd("bottom"); }, {{K::Void, "removeBannerAd", {"bottom"}}}},
      {"interstitial readiness",
       {},
       [](AdsManager& a) { a.IsInterstitialAdReady("default"); },
       {{K::Int, "isInterstitialAdReady", {"default"}}}},
      {"video readiness", {}, [](AdsManager& a) { a.IsRewardVideoReady(); }, {{K::Int, "isRewardVideoReady", {}}}},
      {"video shown when ready",
       {{"isRewardVideoReady", 1}},
       [](AdsManager& a) { a.ShowRewardVideoAd("StoreMan"); },
       {{K::Int, "isRewardVideoReady", {}}, {K::Void, "showRewardVideoAd", {"StoreMan"}}}},
      {"video not requested when none is ready",
       {{"isRewardVideoReady", 0}},
       [](AdsManager& a) { a.ShowRewardVideoAd("StoreMan"); },
       {{K::Int, "isRewardVideoReady", {}}}},
      {"native advert shown with its offsets when none is showing, removed without asking",
       {{"isShowNativeAd", 0}},
       [](AdsManager& a) {
         // The offsets 10 and 20 must arrive as numbers after the place name. Removal follows
         // directly, with no second isShowNativeAd call in the expected list.
         a.ShowNativeAd("ads", 10, 20);
         a.RemoveNativeAd("ads");
       },
       {{K::Int, "isShowNativeAd", {"ads"}},
        {K::Void, "showNativeAd", {"ads", 10, 20}},
        {K::Void, "removeNativeAd", {"ads"}}}},
      {"native advert not shown again while one is showing",
       {{"isShowNativeAd", 1}},
       [](AdsManager& a) { a.ShowNativeAd("ads", 0, 0); },
       {{K::Int, "isShowNativeAd", {"ads"}}}},
  };
  for (const ContractCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the calls of the previous case, since the whole record is compared.
    sdk->ClearCalls();
    for (const auto& [method, value] : c.answers) sdk->SetInt(method, value);
    c.action(*ads);
    // Comparing everything also catches a surplus call, such as a second banner sent while one is
    // up.
    EXPECT_EQ(sdk->calls(), c.expected);
  }
}

TEST_F(AdsManagerTest, AnswersAboveZeroMeanYes) {
  // -1 and 0 mean no, 1 and 7 mean yes, so neither a negative answer nor a count above one is
  // misread.
  for (int answer : {-1, 0, 1, 7}) {
    SCOPED_TRACE(answer);
    sdk->SetInt("isRewardVideoReady", answer);
    sdk->SetInt("isShowBannerAd", answer);
    EXPECT_EQ(ads->IsRewardVideoReady(), answer > 0);
    EXPECT_EQ(ads->IsShowBannerAds("bottom"), answer > 0);
  }
}

TEST_F(AdsManagerTest, PlaceNamesForAnalyticsAndLogs) {
  // Analytics use the lower-case name and logs the member name. Values outside the enum's four
  // places, here 0 and 9, fall back to default for analytics and to the bare number for logs.
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {1, "pass", "Pass"}, {2, "home", "Home"}, {3, "background", "BackGround"}, {4, "refresh", "Refresh"},
      {0, "default", "0"}, {9, "default", "9"}};
  for (const auto& [value, name, member] : cases) {
    EXPECT_EQ(AdsManager::GetAdsPlaceName(static_cast<AdsPlace>(value)), name);
    EXPECT_EQ(AdsManager::GetAdsPlaceMemberName(static_cast<AdsPlace>(value)), member);
  }
}

TEST_F(AdsManagerTest, InitBuildsFourPlacesAndSetAdIntervalChangesThemAll) {
  ASSERT_EQ(ads->adPlaces().size(), 4u);
  for (const auto& [place, info] : ads->adPlaces()) {
    EXPECT_EQ(info.interval, 30000);
    EXPECT_EQ(info.lastShowTime, START_MILLIS);
  }
  // Given in seconds and kept in milliseconds: 50 becomes 50000 for each place.
  ads->SetAdInterval(50);
  for (const auto& [place, info] : ads->adPlaces()) EXPECT_EQ(info.interval, 50000);
}

// --- the interstitial gate -------------------------------------------------------------------------

TEST_F(AdsManagerTest, InterstitialStartsWhenTheGateIsOpen) {
  // Exactly the interval, not more: 30000 ms elapsed against 30000 ms required already opens the
  // gate.
  engine::Clock::Advance(30 * SECOND);
  bool ended = false;
  EXPECT_TRUE(ads->ShowInterstitial(AdsPlace::Pass, [&] { ended = true; }));

  EXPECT_TRUE(engine::Log::Captured("AdsManager showInterstitial place:Pass, interval:30000,current interval:30000"));
  EXPECT_TRUE(engine::Log::Captured("AdsManager showInterstitial place:Pass showed"));
  EXPECT_EQ(sdk->CallsTo("showInterstitalAd"), (std::vector<SdkCall>{{K::Void, "showInterstitalAd", {"default"}}}));
  // Each event goes out twice, with the scene prefix and then without. The end events are missing
  // because the advert has only started.
  EXPECT_EQ(TrackedEvents(), (std::vector<std::string>{
                                 R"(Zintar_WatchISSourceStart {"name":"pass","game":"Zintar"})",
                                 R"(WatchISSourceStart {"name":"pass","game":"Zintar"})",
                             }));
  // The start is written as the last show time at once; the end will overwrite it later.
  EXPECT_EQ(PassLastShow(), START_MILLIS + 30 * SECOND);
  // While the advert runs the enabled flag is down, which is what turns away further requests.
  EXPECT_FALSE(ads->interstitialEnabled());
  EXPECT_FALSE(ended);
}

// One reason to refuse, set up by arrange, with the traces the refusal may leave.
struct RefusalCase {
  const char* name;
  std::function<void(AdsManagerTest&)> arrange;
  // The refusal's own log line; none for the silent refusals.
  std::optional<std::string> message;
  // Set only for the missing advert: the other refusals happen without tracking anything.
  bool sendsNotPrepared = false;
};

inline void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AdsManagerRefusalTest : public AdsManagerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AdsManagerRefusalTest, ReturnsFalseAndChangesNothing) {
  const RefusalCase& c = GetParam();
  c.arrange(*this);
  // Arranging may itself show adverts and log lines, so calls, listener events and captured log
  // are reset afterwards, and the state to compare is read only then.
  sdk->ClearCalls();
  listener.events.clear();
  const std::int64_t lastShow = PassLastShow();
  const bool enabled = ads->interstitialEnabled();
  engine::Log::StartCapture();

  bool ended = false;
  EXPECT_FALSE(ads->ShowInterstitial(AdsPlace::Pass, [&] { ended = true; }));

  EXPECT_TRUE(sdk->CallsTo("showInterstitalAd").empty());
  EXPECT_EQ(PassLastShow(), lastShow);
  EXPECT_EQ(ads->interstitialEnabled(), enabled);
  // Refusals with a message are matched on it, which shows that the intended rule was the one that
  // refused. Silent ones must not write any showInterstitial line.
  if (c.message) {
    EXPECT_TRUE(engine::Log::Captured(*c.message));
  } else {
    EXPECT_FALSE(engine::Log::Captured("AdsManager showInterstitial"));
  }
  // Unlike the start and end events, these carry only the place name and no game.
  const std::vector<std::string> notPrepared = {R"(Zintar_WatchISNotPrepared {"name":"pass"})",
                                                R"(WatchISNotPrepared {"name":"pass"})"};
  EXPECT_EQ(TrackedEvents(), c.sendsNotPrepared ? notPrepared : std::vector<std::string>{});
  // A refused request must not end later either.
  sdk->Send("onInterstitialAdFinished", "{}");
  Frames(1);
  EXPECT_FALSE(ended);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AdsManagerRefusalTest,
    ::testing::Values(
        RefusalCase{"IntervalNotElapsed20sAfterStartUp", [](AdsManagerTest&) { engine::Clock::Advance(20 * SECOND); },
                    "AdsManager showInterstitial place:Pass, interval:30000,current interval:20000"},
        RefusalCase{"SwitchedOff",
                    [](AdsManagerTest& t) {
                      // 60 s is well past the 30 s interval, so in this and the following cases
                      // the clock is not the reason for the refusal.
                      engine::Clock::Advance(60 * SECOND);
                      t.ads->EnabledInterstitial(false);
                    },
                    std::nullopt},
        RefusalCase{"DisabledForAWhile",
                    [](AdsManagerTest& t) {
                      engine::Clock::Advance(60 * SECOND);
                      t.ads->DisableInterstitialWithTime(3);
                      // One millisecond short of the 3 s the disable lasts.
                      engine::Clock::Advance(2999);
                    },
                    std::nullopt},
        RefusalCase{"NoAdvertReady",
                    [](AdsManagerTest& t) {
                      engine::Clock::Advance(60 * SECOND);
                      t.sdk->SetInt("isInterstitialAdReady", 0);
                    },
                    "AdsManager showInterstitial place:Pass, ad not ready", true},
        RefusalCase{"Under5sAfterTheLastInterstitialStarted",
                    [](AdsManagerTest& t) {
                      // With a 1 s interval the interval rule is satisfied, leaving the
                      // five-second rule to refuse.
                      t.ads->SetAdInterval(1);
                      engine::Clock::Advance(60 * SECOND);
                      t.RunInterstitial(1 * SECOND);
                      // 1000 ms of running plus 3999 ms of waiting make 4999 ms since the start,
                      // one short of the limit.
                      engine::Clock::Advance(3999);  // 4.999 s after the start
                    },
                    "AdsManager showInterstitial interval less than 5 seconds"},
        RefusalCase{"SevenSecondsAfterAVideoEnded",
                    [](AdsManagerTest& t) {
                      t.ads->SetAdInterval(1);
                      engine::Clock::Advance(60 * SECOND);
                      t.RunVideo();
                      // Past the five-second rule but inside the ten seconds for which a finished
                      // video disables interstitials, so the refusal is the silent one.
                      engine::Clock::Advance(7 * SECOND);
                    },
                    std::nullopt},
        RefusalCase{"Under5sAfterAVideoWithoutTheDisable",
                    [](AdsManagerTest& t) {
                      t.ads->SetAdInterval(1);
                      engine::Clock::Advance(60 * SECOND);
                      t.RunVideo();
                      // Zero seconds ends the disable that the video set. Without this the silent
                      // refusal would come first and the five-second message would not be reached.
                      t.ads->DisableInterstitialWithTime(0);
                      engine::Clock::Advance(4999);
                    },
                    "AdsManager showInterstitial rewarded video disable interstitial 5 seconds"},
        RefusalCase{"WhileAVideoRuns",
                    [](AdsManagerTest& t) {
                      engine::Clock::Advance(60 * SECOND);
                      // No begin or end is sent, so the request alone must be enough to block
                      // interstitials.
                      t.ads->ShowRewardVideoAd("StoreMan");
                    },
                    std::nullopt},
        RefusalCase{"WhileAnInterstitialRuns",
                    [](AdsManagerTest& t) {
                      engine::Clock::Advance(60 * SECOND);
                      // Uses Home while the refused request is for Pass, so an advert running for
                      // one place blocks another too.
                      ASSERT_TRUE(t.ads->ShowInterstitial(AdsPlace::Home));
                      engine::Clock::Advance(60 * SECOND);
                    },
                    std::nullopt}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, FiveSecondRulesEndExactlyAtFiveSeconds) {
  ads->SetAdInterval(1);
  engine::Clock::Advance(60 * SECOND);
  RunInterstitial(1 * SECOND);
  // 1 + 4 = 5 s since the start: at the limit the request passes, where 4.999 s is refused.
  engine::Clock::Advance(4 * SECOND);  // 5 s after the start
  EXPECT_TRUE(ads->ShowInterstitial(AdsPlace::Pass));
}

TEST_F(AdsManagerTest, VideoDisablesInterstitialsForTenSeconds) {
  ads->SetAdInterval(1);
  engine::Clock::Advance(60 * SECOND);
  RunVideo();
  engine::Clock::Advance(7 * SECOND);
  EXPECT_FALSE(ads->ShowInterstitial(AdsPlace::Pass));
  // 7 + 4 = 11 s since the video, past the ten seconds; the refused attempt in between must not
  // have restarted the wait.
  engine::Clock::Advance(4 * SECOND);  // 11 s after the video ended
  EXPECT_TRUE(ads->ShowInterstitial(AdsPlace::Pass));
}

TEST_F(AdsManagerTest, IntervalCountsFromTheEndOfTheLastInterstitial) {
  engine::Clock::Advance(30 * SECOND);
  // Starts at 30 s and ends at 50 s, so the next one is due at 80 s. Counted from the start it
  // would have been due at 60 s, and the request at 79 s below would wrongly pass.
  RunInterstitial(20 * SECOND);
  EXPECT_EQ(PassLastShow(), START_MILLIS + 50 * SECOND);
  engine::Clock::Advance(29 * SECOND);
  EXPECT_FALSE(ads->ShowInterstitial(AdsPlace::Pass));
  engine::Clock::Advance(1 * SECOND);
  EXPECT_TRUE(ads->ShowInterstitial(AdsPlace::Pass));
}

TEST_F(AdsManagerTest, RequestDuringARunningInterstitialKeepsTheFirstEndAction) {
  engine::Clock::Advance(30 * SECOND);
  std::vector<std::string> ran;
  ASSERT_TRUE(ads->ShowInterstitial(AdsPlace::Pass, [&] { ran.push_back("first"); }));
  // Enough time for the interval, so only the running advert stands in the way of the second
  // request.
  engine::Clock::Advance(60 * SECOND);
  EXPECT_FALSE(ads->ShowInterstitial(AdsPlace::Pass, [&] { ran.push_back("second"); }));
  sdk->Send("onInterstitialAdFinished", R"({"channelName":"net"})");
  Frames(1);
  // The refused request must neither replace the stored action nor add to it.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(AdsManagerTest, UnknownPlaceIsRefusedWithAWarning) {
  engine::Clock::Advance(60 * SECOND);
  // 7 has no entry in the place table. The refusal comes before the SDK is asked about readiness,
  // hence the empty call list.
  EXPECT_FALSE(ads->ShowInterstitial(static_cast<AdsPlace>(7)));
  EXPECT_TRUE(engine::Log::Captured("AdsManager showInterstitial unknown place:7"));
  EXPECT_TRUE(sdk->calls().empty());
}

// --- callbacks ---------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, InterstitialCallbacksArriveInALaterFrameInContractOrder) {
  engine::Clock::Advance(30 * SECOND);
  // Scripts the SDK to answer during the show call itself, the earliest moment a callback could
  // arrive.
  sdk->OnCall("showInterstitalAd",
              {{"onShowInterstitialAdStart", ""}, {"onInterstitialAdFinished", R"({"channelName":"net-7"})"}});
  std::vector<std::string> order;
  ASSERT_TRUE(ads->ShowInterstitial(AdsPlace::Pass, [&] { order.push_back("end action"); }));
  // Even then nothing may be delivered before ShowInterstitial has returned, so callers can finish
  // their own work first.
  EXPECT_TRUE(listener.events.empty());
  EXPECT_TRUE(order.empty());

  // The clock moves before the frame that delivers the finish, so the end is recorded at 30 + 15 =
  // 45 s, when the callback is handled.
  engine::Clock::Advance(15 * SECOND);
  Frames(1);
  ASSERT_EQ(listener.events, std::vector<std::string>{"interstitialEnd:net-7"});
  EXPECT_EQ(order, std::vector<std::string>{"end action"});
  EXPECT_TRUE(engine::Log::Captured("channel :net-7 show interstitial ads finished"));
  EXPECT_TRUE(ads->interstitialEnabled());
  EXPECT_EQ(PassLastShow(), START_MILLIS + 45 * SECOND);
  const auto events = TrackedEvents();
  // The first two entries are the start events; the assertion protects the indexing of the end
  // events.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2], R"(Zintar_WatchISSourceEnd {"name":"pass","game":"Zintar"})");
  EXPECT_EQ(events[3], R"(WatchISSourceEnd {"name":"pass","game":"Zintar"})");
}

TEST_F(AdsManagerTest, ListenerHearsTheInterstitialEndBeforeTheEndActionRuns) {
  engine::Clock::Advance(30 * SECOND);
  // The end action writes into the listener's own list, which puts both in one sequence and makes
  // their order comparable.
  ASSERT_TRUE(ads->ShowInterstitial(AdsPlace::Pass, [&] { listener.Note("end action"); }));
  // Called directly instead of through Send, so no frame is needed.
  ads->OnAdFinished(R"({"channelName":"c"})");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"interstitialEnd:c", "end action"}));
}

TEST_F(AdsManagerTest, RewardedVideoCallbacksArriveInALaterFrameInOrder) {
  sdk->OnCall("showRewardVideoAd", {{"onShowVideoAdBegin", ""},
                                    {"onVideoAdFinished", R"({"isSkipped":false})"},
                                    {"onShowVideoAdEnd", ""}});
  ads->ShowRewardVideoAd("StoreMan");
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(ads->interstitialEnabled());
  // Every listener event must bear a higher frame number than this, which proves that none was
  // delivered inside the request.
  const std::int64_t shownIn = engine::Time::frameCount();

  Frames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "finished:rewarded", "end"}));
  for (std::int64_t f : listener.frames) EXPECT_GT(f, shownIn);
  // Two separate switches: the flag that a running advert lowers is up again, while the timed
  // disable set by the video's end still holds interstitials back.
  EXPECT_TRUE(ads->interstitialEnabled());
  EXPECT_TRUE(ads->IsInterstitialDisabled());
  for (const char* line : {"NativeCallBack onShowVideoAdBegin", "AdsManager OnShowVideoAdBegin",
                           "AdsManager OnShowVideoAdBegin 2", "NativeCallBack onVideoAdFinished",
                           "NativeCallBack OnVideoAdFinished", "AdsManager OnShowVideoAdEnd"}) {
    EXPECT_TRUE(engine::Log::Captured(line)) << line;
  }
}

TEST_F(AdsManagerTest, VideoResultComesFromTheFinishedPayload) {
  // Only a JSON true under isSkipped counts as skipped. A missing field, the text "true", a
  // payload that is no object and one that is no JSON all count as watched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"isSkipped":false})", "finished:rewarded"},
      {R"({"isSkipped":true})", "finished:not"},
      {R"({})", "finished:rewarded"},
      {R"({"other":1})", "finished:rewarded"},
      {"", "finished:rewarded"},
      {"not json", "finished:rewarded"},
      {R"([true])", "finished:rewarded"},
      {R"({"isSkipped":"true"})", "finished:rewarded"},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    listener.events.clear();
    sdk->Send("onVideoAdFinished", payload);
    Frames(1);
    EXPECT_EQ(listener.events, std::vector<std::string>{expected});
  }
}

TEST_F(AdsManagerTest, BrokenPayloadsAreLoggedWithTheCallbackName) {
  // [1,2] is valid JSON but no object, {oops cannot be parsed; the two get different log messages.
  sdk->Send("onInterstitialAdFinished", "[1,2]");
  sdk->Send("onVideoAdFinished", "{oops");
  Frames(1);
  EXPECT_TRUE(engine::Log::Captured("onInterstitialAdFinished is not a JSON object"));
  EXPECT_TRUE(engine::Log::Captured("onVideoAdFinished is not JSON"));
  // A broken payload does not hold up the callback: the listener still hears the end, with an
  // empty channel name, and the video result.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"interstitialEnd:", "finished:rewarded"}));
}

TEST_F(AdsManagerTest, WithoutAListenerOnlyTheFirstBeginLineIsWritten) {
  // A null listener is allowed. The first line is written before the listener is looked at and the
  // second only if there is one.
  ads->SetAdListener(nullptr);
  ads->OnShowVideoAdBegin();
  EXPECT_TRUE(engine::Log::Captured("AdsManager OnShowVideoAdBegin"));
  EXPECT_FALSE(engine::Log::Captured("AdsManager OnShowVideoAdBegin 2"));
}

// A listener whose lifetime belongs to a game object, so it can vanish while still registered.
class ComponentListener : public engine::Component, public RecordingAdListener {};

TEST_F(AdsManagerTest, DestroyedListenerComponentIsNoLongerCalled) {
  auto* holder = engine::GameObject::Create("listener");
  auto* component = holder->AddComponent<ComponentListener>();
  ads->SetAdListener(component);
  ads->OnShowVideoAdBegin();
  // The last look at component: once its holder is destroyed below, the pointer dangles and the
  // test must not read it.
  ASSERT_EQ(component->events.size(), 1u);
  engine::DestroyImmediate(holder);

  // The whole video runs with the registered listener gone. The manager must skip it and still do
  // its own part, raising the enabled flag at the end.
  RunVideo();
  EXPECT_TRUE(ads->interstitialEnabled());
}

// --- audio around full-screen adverts ------------------------------------------------------------

class AdsManagerAudioTest : public AdsManagerTest {
 public:
  void SetUp() override {
    AdsManagerTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
    // The silent output lets sources play and pause without a sound device.
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    AudioPlayer::Instance()->PlayMusicByKey("wheel_bg", true);
    // Guards the access to element 0 on the next line.
    ASSERT_EQ(AudioPlayer::Instance()->musics.size(), 1u);
    music = AudioPlayer::Instance()->musics[0].Get();
    ASSERT_TRUE(music->isPlaying());
  }
  engine::AudioSource* music = nullptr;
};

TEST_F(AdsManagerAudioTest, MusicPausedForTheWholeInterstitial) {
  engine::Clock::Advance(30 * SECOND);
  ASSERT_TRUE(ads->ShowInterstitial(AdsPlace::Pass));
  EXPECT_TRUE(music->isPlaying()) << "paused by the SDK's start, not by the request";
  sdk->Send("onShowInterstitialAdStart");
  Frames(1);
  EXPECT_TRUE(music->isPaused());
  sdk->Send("onInterstitialAdFinished", "{}");
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AdsManagerAudioTest, MusicPausedForTheWholeVideo) {
  ads->ShowRewardVideoAd("StoreMan");
  sdk->Send("onShowVideoAdBegin");
  Frames(1);
  EXPECT_TRUE(music->isPaused());
  // The result arrives before the video closes; resuming here would let the music play over the
  // advert.
  sdk->Send("onVideoAdFinished", "{}");
  Frames(1);
  EXPECT_TRUE(music->isPaused()) << "the video is still up until its end";
  sdk->Send("onShowVideoAdEnd");
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AdsManagerAudioTest, OnlyTheEffectsSwitchDecidesWhetherAudioIsPaused) {
  struct Case {
    std::optional<int> effectOn;
    bool paused;
  };
  // An unset switch behaves like 1. Just the value 1 allows the pause, so 2 is treated like 0 and
  // the music plays on.
  for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    // The unset case shows up as -1 in a failure message.
    SCOPED_TRACE(c.effectOn.value_or(-1));
    auto& store = engine::KeyValueStore::Get();
    if (c.effectOn) {
      store.SetInt("effect_on", *c.effectOn);
    } else {
      // Removes what an earlier case or the fixture may have stored, so that the default is really
      // what is tested.
      store.DeleteKey("effect_on");
    }
    ads->PauseAudio();
    EXPECT_EQ(music->isPaused(), c.paused);
    EXPECT_EQ(ads->audioPaused(), c.paused);
    // Also called after a pause that did not happen, where it must change nothing.
    ads->ResumeAudio();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(ads->audioPaused());
  }
}

TEST_F(AdsManagerAudioTest, ResumeWithoutAPauseOfItsOwnLeavesMusicAlone) {
  AudioPlayer::Instance()->PauseMusics();  // paused by someone else (the settings dialog)
  // The manager resumes only what its own PauseAudio has paused, so this call leaves the other
  // party's pause in place.
  ads->ResumeAudio();
  EXPECT_TRUE(music->isPaused());
  engine::KeyValueStore::Get().SetInt("effect_on", 0);
  // With effects off this pause does nothing and must not be remembered as one; otherwise the
  // resume below would start music that someone else had stopped.
  ads->PauseAudio();
  ads->ResumeAudio();
  EXPECT_TRUE(music->isPaused());
}

}  // namespace
}  // namespace brevo::test
