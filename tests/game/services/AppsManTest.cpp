/*
 * Exercises AppsMan as the place where choosing a game takes effect. SelectApp writes the prefixes
 * to AppState, passes the game's interval to AdsManager, raises the play counts and updates the
 * stored record; the promotion draw then reads those counts. UpdateAdsInterval has to fill the
 * interval table before its entries mean anything, and Init has to run before there are games to
 * promote. Tracking events are checked through the captured log.
 */
#include "game/services/AppsMan.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Quality.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/Injected.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AppPlayerMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/IRewardVideoGate.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace brevo::test {
namespace {

// The search resumes one character after each hit, so overlapping matches count too.
std::size_t CountOf(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Init asks the server for its configuration: the fixture points it at a local one.
class AppsManTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(server.listening());
    // An empty object carries no settings, so a request made by Init can complete without moving
    // the intervals that the tests expect.
    server.Route("/union_malvict/game.html", Answer(200, "{}"));
    AppState::Instance()->UnionAdsUrl = server.Url("/union_malvict/game.html");
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    EngineTest::TearDown();
  }
  AppsMan* apps() { return AppsMan::Instance(); }
  // Every place of the ads manager holds the same interval after SetAdInterval.
  static int AdsIntervalMillis() {
    // Returns -1 when there are no places yet, so a comparison fails cleanly instead of reading
    // the first element of an empty container.
    const auto& places = AdsManager::Instance()->adPlaces();
    return places.empty() ? -1 : places.begin()->second.interval;
  }

  TestHttpServer server;
};

TEST_F(AppsManTest, PrefixesOfTheFamily) {
  // Values outside the family, on either side, give an empty prefix. Value 17 is Kindral, whose
  // prefix is "Sorbenne": its play record uses the enum name, while prefixes and tracking use the
  // other one.
  const std::pair<int, const char*> cases[] = {{-1, ""},         {21, ""},       {-2, ""},       {0, "Taverly"},
                                               {16, "Brevo"},    {17, "Sorbenne"}, {20, "Zintar"}, {9, "Corvane"}};
  for (const auto& [value, prefix] : cases) EXPECT_EQ(AppsMan::GetAppPrefix(static_cast<AppName>(value)), prefix) << value;
}

TEST_F(AppsManTest, IntervalTableFollowsTheConstants) {
  apps()->UpdateAdsInterval();
  // The 21 values from 0 to 20, less Corvane and Lusprin, which have no entry.
  EXPECT_EQ(apps()->adsIntervalMap.size(), 19u);
  for (int v = 0; v <= 20; ++v) {
    const auto app = static_cast<AppName>(v);
    const bool isLong = app == AppName::Olbrant || app == AppName::Ferrovin;
    const bool hasEntry = app != AppName::Corvane && app != AppName::Lusprin;
    EXPECT_EQ(apps()->adsIntervalMap.count(AppPrefix(app)), hasEntry ? 1u : 0u) << v;
    EXPECT_EQ(apps()->GetAdsInterval(app), isLong ? 50 : 30) << v;
  }

  // Changing AppState alone separates the two sources of an interval: Corvane falls back to the
  // live default and reads 20 at once, while Brevo keeps its table entry of 30 until the table is
  // rebuilt.
  AppState::Instance()->DefaultAdsInterval = 20;
  AppState::Instance()->LongAdsInterval = 60;
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Corvane), 20) << "no entry: the live default";
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Brevo), 30) << "entries change only with UpdateAdsInterval";
  apps()->UpdateAdsInterval();
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Brevo), 20);
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Kindral), 20);
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Olbrant), 60);
  EXPECT_EQ(apps()->GetAdsInterval(AppName::Ferrovin), 60);
}

TEST_F(AppsManTest, InitBuildsPlacesAndPromotedGamesOnce) {
  apps()->Init();
  // The second call must add nothing: still four places, four promoted games and one request to
  // the server.
  apps()->Init();
  EXPECT_EQ(AdsIntervalMillis(), 30000);
  EXPECT_EQ(AdsManager::Instance()->adPlaces().size(), 4u);
  const auto& cfgs = apps()->GetAppConfigs();
  // The loop below indexes the expected rows by position in this list, so a different size has to
  // end the test here.
  ASSERT_EQ(cfgs.size(), 4u);
  // Order matters as well as content. Kindral's priority of 12 against 9 for the others is what
  // the promotion tests build on.
  const struct {
    AppName name;
    const char *image, *icon, *key;
    int priority;
  } expected[] = {{AppName::Malvict, "icon_18", "icon_1", "malvict_title", 9},
                  {AppName::Arnolt, "icon_14", "icon_14", "arnolt_title", 9},
                  {AppName::Helvash, "icon_7", "icon_7", "fruits_title", 9},
                  {AppName::Kindral, "icon_15", "icon_15", "kindral_name", 12}};
  for (std::size_t i = 0; i < cfgs.size(); ++i) {
    EXPECT_EQ(cfgs[i].name, expected[i].name) << i;
    EXPECT_EQ(cfgs[i].image, expected[i].image) << i;
    EXPECT_EQ(cfgs[i].icon, expected[i].icon) << i;
    EXPECT_EQ(cfgs[i].key, expected[i].key) << i;
    EXPECT_EQ(cfgs[i].priority, expected[i].priority) << i;
  }
  // Counted rather than merely searched for, since a second request would also satisfy a plain
  // search.
  EXPECT_EQ(CountOf(engine::Log::StopCapture(), "RequestServerCfg"), 1u);
}

TEST_F(AppsManTest, SelectingThisGameSetsPrefixesIntervalCountsAndTheRecord) {
  // Starts the places at 1 s, so that the 30000 ms seen later can only come from the selection.
  AdsManager::Instance()->Init(1);
  apps()->UpdateAdsInterval();
  apps()->SelectApp(AppName::Brevo);

  EXPECT_EQ(AppState::Instance()->GamePrefix, "Brevo/");
  EXPECT_EQ(AppState::Instance()->ScenePrefix, "Brevo_");
  EXPECT_EQ(AppState::Instance()->CurrentGameName, "Brevo");
  EXPECT_EQ(apps()->GetCurrentName(), AppName::Brevo);
  EXPECT_EQ(apps()->GetCurrentAppPrefix(), "Brevo");
  EXPECT_EQ(AdsIntervalMillis(), 30000);
  EXPECT_EQ(apps()->PlayedCount(AppName::Brevo), 1);
  EXPECT_EQ(apps()->currentPlayCount, 1);
  EXPECT_TRUE(engine::Log::Captured(R"(trackEvent:Common_EnterGame,param:{"name":"Brevo"})"));
  EXPECT_EQ(engine::KeyValueStore::Get().GetString("app_player_key"), R"({"playCount":{"Brevo":1},"latestPlayApp":16})");

  // Olbrant is one of the two long-interval games, so the places move from 30000 to 50000 ms.
  apps()->SelectApp(AppName::Olbrant);
  EXPECT_EQ(AdsIntervalMillis(), 50000);
  EXPECT_EQ(AppState::Instance()->ScenePrefix, "Olbrant_");
}

TEST_F(AppsManTest, SelectingNoneChangesOnlyPrefixesAndInterval) {
  AdsManager::Instance()->Init(1);
  apps()->UpdateAdsInterval();
  apps()->SelectApp(AppName::Brevo);
  const std::string stored = engine::KeyValueStore::Get().GetString("app_player_key");
  // Shows which table entry a selection of None reads: with "Quenzel" at 42 the places receive
  // 42000 ms.
  apps()->adsIntervalMap["Quenzel"] = 42;
  // A fresh capture drops the tracking event from selecting Brevo, so the check for no event
  // concerns None alone.
  engine::Log::StartCapture();

  apps()->SelectApp(AppName::None);
  EXPECT_EQ(AppState::Instance()->GamePrefix, "");
  EXPECT_EQ(AppState::Instance()->ScenePrefix, "");
  EXPECT_EQ(AppState::Instance()->CurrentGameName, "None");
  EXPECT_EQ(AdsIntervalMillis(), 42000);
  // Both counts still show just the earlier Brevo selection; None adds neither an entry nor a
  // play.
  EXPECT_EQ(apps()->playedCountMap.size(), 1u);
  EXPECT_EQ(apps()->currentPlayCount, 1);
  EXPECT_EQ(engine::KeyValueStore::Get().GetString("app_player_key"), stored);
  EXPECT_FALSE(engine::Log::Captured("trackEvent:"));
}

TEST_F(AppsManTest, KindralRunsWithoutMultisampling) {
  auto& quality = engine::Quality::Get();
  apps()->SelectApp(AppName::Kindral);
  EXPECT_EQ(quality.antiAliasing(), 0);
  EXPECT_EQ(AppState::Instance()->CurrentGameName, "Sorbenne");
  apps()->SelectApp(AppName::Brevo);
  // The next selection has to bring multisampling back, or one visit to Kindral would lower the
  // quality for the games after it.
  EXPECT_EQ(quality.antiAliasing(), 4);
}

TEST_F(AppsManTest, LeavingAGameStopsItsMusic) {
  AppState::Instance()->GamePrefix = "Brevo/";
  engine::AudioSystem::Get().Open(engine::AudioOutput::FrameDriven);
  auto* audio = AudioPlayer::Instance();
  audio->PlayMusicByKey("wheel_bg", true);
  // Without this, the later check for silence would also pass if the music had not started at all.
  ASSERT_TRUE(audio->IsMusicPlaying());
  apps()->SelectApp(AppName::Brevo);
  // No frame runs in between, so the music has to stop within SelectApp itself.
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_TRUE(audio->musics.empty());
}

TEST_F(AppsManTest, PlayCountIsFlushedOnce) {
  apps()->SelectApp(AppName::Brevo);
  apps()->SelectApp(AppName::Brevo);
  // Two selections bring the pending count to 2. The first flush sends it, as a string, and resets
  // it to 0; the second finds 0 and sends nothing. PlayedCount is a separate tally that the flush
  // leaves at 2.
  engine::Log::StartCapture();
  apps()->FlushTrackLog();
  apps()->FlushTrackLog();
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(CountOf(log, R"(trackEvent:Common_PlayCount,param:{"count":"2"})"), 1u);
  EXPECT_EQ(CountOf(log, "Common_PlayCount"), 1u);
  EXPECT_EQ(apps()->currentPlayCount, 0);
  EXPECT_EQ(apps()->PlayedCount(AppName::Brevo), 2) << "the per-process counts stay";
}

TEST_F(AppsManTest, FlushWithoutSelectionsSendsNothing) {
  apps()->FlushTrackLog();
  EXPECT_FALSE(engine::Log::Captured("Common_PlayCount"));
}

TEST_F(AppsManTest, AppActionOfNoneSendsAnEmptyName) {
  // The event carries the prefix, which is empty for None, whereas CurrentGameName spells it
  // "None".
  AppsMan::LogAppAction("ZPlayOther", AppName::None);
  AppsMan::LogAppAction("CrossClicked", AppName::Kindral);
  EXPECT_TRUE(engine::Log::Captured(R"(trackEvent:ZPlayOther,param:{"name":""})"));
  EXPECT_TRUE(engine::Log::Captured(R"(trackEvent:CrossClicked,param:{"name":"Sorbenne"})"));
}

// Adds the promoted games through Init and seeds the engine's random numbers, so the draw counts
// come out the same on each run.
class AppsManPromotionTest : public AppsManTest {
 protected:
  void SetUp() override {
    AppsManTest::SetUp();
    apps()->Init();
    engine().Seed(1234);
  }
  // A multiset keeps repeats, so count gives how often a game was drawn.
  std::multiset<AppName> Draws(AppName exclude, int n) {
    std::multiset<AppName> seen;
    for (int i = 0; i < n; ++i) seen.insert(apps()->GetRandomPromCfg(exclude).name);
    return seen;
  }
};

TEST_F(AppsManPromotionTest, EqualCountsAlwaysPromoteTheHighestPriority) {
  // With no plays at all the four games tie, and Kindral's 12 beats 9 in each draw. Excluding
  // Brevo removes nobody, as it is not among the promoted games.
  const auto seen = Draws(AppName::Brevo, 50);
  EXPECT_EQ(seen.count(AppName::Kindral), 50u);
}

TEST_F(AppsManPromotionTest, OnceKindralWasPlayedTheOthersShareTheDraw) {
  // Play count is compared before priority: Kindral now has 1 play against 0 and drops out despite
  // its 12. The other three tie on both, so 300 draws give about 100 each, and the limit of 50
  // leaves ample room for chance.
  apps()->SelectApp(AppName::Kindral);
  const auto seen = Draws(AppName::Brevo, 300);
  EXPECT_EQ(seen.count(AppName::Kindral), 0u);
  for (AppName app : {AppName::Malvict, AppName::Arnolt, AppName::Helvash}) EXPECT_GT(seen.count(app), 50u) << AppPrefix(app);
}

TEST_F(AppsManPromotionTest, TheLeastPlayedWinsAndTheExcludedNever) {
  // Helvash has no entry and counts as 0 plays, which makes it the single least played game. With
  // it excluded, Malvict and Arnolt tie at 1 and share the 200 draws, while Kindral at 3 stays
  // out.
  apps()->playedCountMap = {{AppName::Malvict, 1}, {AppName::Arnolt, 1}, {AppName::Kindral, 3}};
  EXPECT_EQ(Draws(AppName::Brevo, 30).count(AppName::Helvash), 30u);
  // Excluding the least played one leaves the next least played ones.
  const auto seen = Draws(AppName::Helvash, 200);
  EXPECT_EQ(seen.count(AppName::Helvash), 0u);
  EXPECT_EQ(seen.count(AppName::Kindral), 0u);
  EXPECT_GT(seen.count(AppName::Malvict), 50u);
  EXPECT_GT(seen.count(AppName::Arnolt), 50u);
}

TEST_F(AppsManTest, VideoRequestsGoToTheRewardGateForThisGameOnly) {
  RecordingSdk& sdk = RecordingSdk::Install();  // no video ready
  std::vector<bool> results;
  const auto record = [&](bool watched) { results.push_back(watched); };
  // For another game the request is dropped altogether: the callback is not called, not even with
  // false, and the SDK is not asked about a video.
  apps()->SelectApp(AppName::Taverly);
  apps()->CheckAndShowRewardVideo("revive", record);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(sdk.CallsTo("isRewardVideoReady").empty());

  apps()->SelectApp(AppName::Brevo);
  apps()->CheckAndShowRewardVideo("revive", record);
  // Exactly one result, so the request made under Taverly was not answered late. The false comes
  // from having no video ready.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "revive");
}

TEST_F(AppsManTest, WithoutAGateInstalledAVideoRequestIsLoggedAndHearsFalse) {
  Injected<IRewardVideoGate>::Install(nullptr);  // the game's set-up installed one
  RecordingSdk& sdk = RecordingSdk::Install();
  // A video is reported as ready, so the refusal can only come from the missing gate.
  sdk.SetInt("isRewardVideoReady", 1);
  std::vector<bool> results;
  apps()->SelectApp(AppName::Brevo);
  apps()->CheckAndShowRewardVideo("revive", [&](bool watched) { results.push_back(watched); });
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(engine::Log::Captured("AppsMan no reward video gate installed, video refused: revive"));
  EXPECT_TRUE(sdk.CallsTo("showRewardVideoAd").empty());
}

TEST_F(AppsManTest, ChineseOnlyForTheExactLanguageNames) {
  // The comparison is exact: lower case or a trailing blank already makes the answer false.
  const std::pair<const char*, bool> cases[] = {{"Chinese", true},   {"ChineseSimplified", true},
                                                {"ChineseTraditional", true}, {"chinese", false},
                                                {"English", false},  {"Chinese ", false}};
  for (const auto& [language, chinese] : cases) {
    engine::Device::OverrideLanguage(std::string(language));
    EXPECT_EQ(AppsMan::IsChinese(), chinese) << language;
  }
  // Clears the override so that the last language tried does not stay in force past this test.
  engine::Device::OverrideLanguage(std::nullopt);
}

}  // namespace
}  // namespace brevo::test
