/*
 * Exercises the level results, reward draws, chest room and skin rules of GameMan on singletons
 * that the fixture fills from a temporary store and the shipped tables. Tests set tables, levels
 * and counters directly, call GameMan, then read the effects from outside it: the profile JSON in
 * the store, the calls the SDK recorded, the captured log and the scene history. Random results
 * are checked in two ways. Some tests replay the draws on a copy of the engine's generator and
 * demand the same result and end state, others compare shares over many draws with the expected
 * chances.
 */
#include "game/rewards/GameMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/rewards/PopupMan.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace brevo {
namespace {

// The standard deviation of a share over this many draws is at most sqrt(0.25 / 100000), about
// 0.0016, so a tolerance of 0.01 is more than six deviations wide.
constexpr int DRAWS = 100'000;

// The game with the shipped tables and a profile on a real store file.
class GameManTest : public test::EngineTest {
 protected:
  // A fatal assertion in SetUp makes gtest skip the test body, so no test runs on a store or
  // tables that failed to open. The game scene gets an empty builder because the tests only look
  // for its name in the history. The fixed seed makes the share tests give the same numbers on
  // every run.
  void SetUp() override {
    EngineTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
    AppState::Instance()->ScenePrefix = "Brevo_";
    sdk_ = &RecordingSdk::Install();
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(dir_.file("store.db")));
    PlayerMan::Instance()->InitData();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    engine().scenes().RegisterScene("Brevo_GameScene", [](engine::Scene&) {});
    engine().Seed(20261222u);
  }
  void TearDown() override {
    // The capture is ended here, not in the tests, so it also stops when a fatal assertion leaves
    // a test early.
    engine::Log::StopCapture();
    EngineTest::TearDown();
  }

  GameMan& game() { return *GameMan::Instance(); }
  PlayerMan& player() { return *PlayerMan::Instance(); }
  ConfigMan& config() { return *ConfigMan::Instance(); }
  // Parses the JSON in the store instead of asking PlayerMan, so a level that was raised in memory
  // but not written fails the check. Unreadable JSON gives -1, which equals no level the tests
  // expect.
  int StoredLevel() {
    std::string error;
    auto p = PlayerInfoJson::Read(engine::KeyValueStore::Get().GetString(PlayerMan::PLAYER_KEY), &error);
    return p ? p->level : -1;
  }
  // The analytics event sent last: its name and parameter text.
  std::pair<std::string, std::string> LastTrackedEvent() {
    auto calls = sdk_->CallsTo("trackEvent");
    // back() on an empty list is undefined, so with nothing tracked the result is two empty
    // strings, which match no expected event.
    if (calls.empty()) return {};
    std::string name, params;
    SdkArgString(calls.back().args, 0, name);
    SdkArgString(calls.back().args, 1, params);
    return {name, params};
  }
  bool GameSceneLoaded() {
    // The history is read only after a frame has run, which gives a requested load the chance to
    // happen. Only the newest entry counts, so an earlier visit to the scene does not pass.
    Frames(1);
    const auto& history = engine().scenes().history();
    return !history.empty() && history.back() == "Brevo_GameScene";
  }
  void OwnAllSkins() {
    for (const SkinConfig& s : config().skinConfigs) player().SetClaimedSkin(s.id);
  }

  // A member, so the directory with the open store file outlives the test body and TearDown.
  test::TempDir dir_;
  RecordingSdk* sdk_ = nullptr;
};

TEST_F(GameManTest, WinningTheLastLevelStopsOnePastItAndThenTellsThePlayer) {
  // With three levels the stored level may reach 4, one past the last. The first win goes from 3
  // to 4 and the second leaves it at 4, while both wins still count as successes and results.
  config().levelConfigs = {{1}, {2}, {3}};
  player().ForceSetLevel(3);
  game().OnGameWin();
  // The event names the level that was just beaten, 3, not the 4 that is stored by the same call.
  EXPECT_EQ(LastTrackedEvent(), (std::pair<std::string, std::string>{"Brevo_LevelPass", R"({"level":"3"})"}));
  EXPECT_EQ(StoredLevel(), 4);
  game().OnGameWin();
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(game().successCount, 2);
  EXPECT_EQ(PopupMan::Instance()->resultCount, 2);
  EXPECT_EQ(game().GetLevelConfig().id, 3);  // past the end the last level is replayed

  engine::Log::StartCapture();
  game().CheckAndEnterGameScene();
  EXPECT_TRUE(engine::Log::Captured("NoticeComponent info:" + engine::Localization::Get().Translate("all_completed")));
  EXPECT_TRUE(GameSceneLoaded());
}

TEST_F(GameManTest, WithinTheLevelsTheGameSceneLoadsWithoutANotice) {
  engine::Log::StartCapture();
  game().CheckAndEnterGameScene();
  EXPECT_FALSE(engine::Log::Captured("NoticeComponent"));
  EXPECT_TRUE(GameSceneLoaded());
}

TEST_F(GameManTest, SkippingRaisesTheLevelWithoutTheLimitAndMovesOn) {
  // Level 3 is already one past these two levels, where a win would leave it. Skipping still
  // raises it to 4, clears the four failures and, being past the end, shows the notice before the
  // scene loads.
  config().levelConfigs = {{1}, {2}};
  player().ForceSetLevel(3);
  game().failedCount = 4;
  engine::Log::StartCapture();
  game().SkipLevel();
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(game().failedCount, 0);
  EXPECT_TRUE(engine::Log::Captured("NoticeComponent info:"));
  EXPECT_TRUE(GameSceneLoaded());
}

TEST_F(GameManTest, AFailureReportsTheLevelAndTheTruncatedProgress) {
  player().ForceSetLevel(12);
  // The progress becomes a whole percentage by cutting off the fraction: 0.639 gives 63 and 0.999
  // gives 99, not 100. It is not capped either, so 1.25 gives 125. The level appears twice, as a
  // value and inside the key "level-12".
  struct Case {
    float progress;
    const char* params;
  };
  const Case cases[] = {{0.639f, R"({"level":"12","level-12":"63"})"},
                        {0.0f, R"({"level":"12","level-12":"0"})"},
                        {0.999f, R"({"level":"12","level-12":"99"})"},
                        {1.25f, R"({"level":"12","level-12":"125"})"}};
  int failures = 0;
  for (const Case& c : cases) {
    game().OnGameEnd(c.progress);
    EXPECT_EQ(LastTrackedEvent(), (std::pair<std::string, std::string>{"Brevo_LevelFail", c.params}));
    EXPECT_EQ(game().failedCount, ++failures);
  }
  // A failure counts as a result just as a win does, but leaves the level where it was.
  EXPECT_EQ(PopupMan::Instance()->resultCount, 4);
  EXPECT_EQ(StoredLevel(), 12);
}

TEST_F(GameManTest, ReviewIsAskedAfterOddWinsOnly) {
  std::vector<bool> asked;
  for (int i = 0; i < 5; ++i) {
    game().OnGameWin();
    // ShowRate both returns whether it asks and launches the review, so the three true answers,
    // after wins 1, 3 and 5, must match three SDK calls.
    asked.push_back(game().ShowRate());
  }
  EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(sdk_->CallsTo("launchAppReview").size(), 3u);
}

// The draws a grid makes, replayed on a copy of the random source.
int ReplayGrid(PossibilityGrid grid, std::mt19937& rng, int* rOut = nullptr) {
  // The first draw, 0 to 99, picks the row and the second picks a value between the row's ends.
  // Type, bounds and order have to match GetRandomCfg, since the caller compares the generator's
  // state afterwards.
  const int r = std::uniform_int_distribution<int>(0, 99)(rng);
  if (rOut) *rOut = r;
  // The first row is also the fallback when the weights do not reach r. With weights 30 and 20 the
  // sum stops at 50, so r = 73 matches no row and the first one is used.
  const PossibilityRow* row = &grid.front();
  int sum = 0;
  for (const PossibilityRow& candidate : grid) {
    sum += candidate.weight;
    // The comparison is strict, so a row of weight 30 at the start covers r from 0 to 29 and r =
    // 30 belongs to the next row.
    if (r < sum) {
      row = &candidate;
      break;
    }
  }
  return std::uniform_int_distribution<int>(row->low, row->high)(rng);
}

TEST_F(GameManTest, RandomCfgMakesExactlyTwoDrawsAndWalksTheRows) {
  const PossibilityRow shortGrid[] = {{7, 7, 30}, {8, 9, 20}};  // weights under 100
  std::map<int, int> claimByR;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    for (PossibilityGrid grid : {PossibilityGrid(Constant::MultiClaimPossibility), PossibilityGrid(shortGrid)}) {
      engine().Seed(seed);
      // Copied after seeding and before the call under test, so both generators start from the
      // same state. ReplayGrid takes the copy by reference and advances it.
      std::mt19937 copy = engine().random();
      int r = 0;
      const int expected = ReplayGrid(grid, copy, &r);
      EXPECT_EQ(GameMan::GetRandomCfg(grid), expected) << seed;
      // Comparing whole states is stricter than comparing results: an extra or missing draw shows
      // up even when the value happens to agree.
      EXPECT_TRUE(engine().random() == copy) << "more or fewer than two draws, seed " << seed;
      // The grids are told apart by the address of their rows. Only the shipped claim grid feeds
      // claimByR.
      if (grid.data() == Constant::MultiClaimPossibility.data()) claimByR[r] = expected;
      if (grid.data() == shortGrid && r >= 50) {
        EXPECT_EQ(expected, 7);
      }
    }
  }
  // Checked first because operator[] below would insert a 0 for an r that no seed produced.
  ASSERT_TRUE(claimByR.count(29) && claimByR.count(90) && claimByR.count(30));
  EXPECT_EQ(claimByR[29], 2);
  EXPECT_EQ(claimByR[30], 3);
  EXPECT_EQ(claimByR[90], 5);
}

TEST_F(GameManTest, ClaimGridFollowsItsWeights) {
  std::map<int, int> counts;
  for (int i = 0; i < DRAWS; ++i) ++counts[game().GetPassWinMulti()];
  // Four distinct values, each near its own nonzero share below, leave no room for a value outside
  // 2 to 5.
  ASSERT_EQ(counts.size(), 4u);
  const std::map<int, double> weights = {{2, 0.30}, {3, 0.30}, {4, 0.30}, {5, 0.10}};
  for (const auto& [value, weight] : weights) {
    EXPECT_NEAR(counts[value] / double(DRAWS), weight, 0.01) << value;
  }
}

TEST_F(GameManTest, DiamondGridFollowsItsBands) {
  // Neighbouring bands share their end value, so compare against the exact chance of each value.
  std::map<int, double> chance;
  for (const PossibilityRow& row : Constant::MultiDiamondsPossibility) {
    // A row spreads its weight evenly over high - low + 1 values: weight 20 over 100..199 would
    // give each value 0.002. Adding with += lets a value shared by two bands collect both parts.
    for (int v = row.low; v <= row.high; ++v) chance[v] += row.weight / 100.0 / (row.high - row.low + 1);
  }
  std::map<int, int> counts;
  for (int i = 0; i < DRAWS; ++i) {
    const int v = game().GetDiamondsMulti();
    ASSERT_GE(v, 100);
    ASSERT_LE(v, 500);
    ++counts[v];
  }
  for (const PossibilityRow& row : Constant::MultiDiamondsPossibility) {
    double expected = 0.0;
    int seen = 0;
    // Stops before row.high, because that value is also the start of the neighbouring band and
    // would be counted in both.
    for (int v = row.low; v < row.high; ++v) {
      expected += chance[v];
      seen += counts[v];
    }
    EXPECT_NEAR(seen / double(DRAWS), expected, 0.01) << row.low << ".." << row.high;
    EXPECT_NEAR(expected, row.weight / 100.0, 0.01);  // the bands themselves carry the weights
  }
}

TEST_F(GameManTest, ChestRoomHoldsASkinAndEightDiamondRewards) {
  const auto rewards = game().GetBoxRewards();
  ASSERT_EQ(rewards.size(), 9u);
  EXPECT_EQ(rewards[0].type, ItemType::SKIN);
  EXPECT_EQ(rewards[0].count, 1);
  ASSERT_TRUE(rewards[0].skinConfig);
  EXPECT_FALSE(player().HasSkin(rewards[0].skinConfig->id));
  for (std::size_t i = 1; i < 9; ++i) {
    EXPECT_EQ(rewards[i].type, ItemType::DIAMOND);
    // Positions 1 and 2 hold 40 to 49 diamonds, positions 3 to 8 hold 10 to 19.
    const int low = i < 3 ? 40 : 10;
    EXPECT_GE(rewards[i].count, low);
    EXPECT_LE(rewards[i].count, low + 9);
  }

  // With no skin left to give, position 0 turns into 100 diamonds and carries no skin.
  OwnAllSkins();
  const auto allOwned = game().GetBoxRewards();
  EXPECT_EQ(allOwned[0].type, ItemType::DIAMOND);
  EXPECT_EQ(allOwned[0].count, 100);
  EXPECT_FALSE(allOwned[0].skinConfig);
}

// Nine chests told apart by their counts: position i holds count i.
std::vector<BoxConfig> NumberedBoxes() {
  std::vector<BoxConfig> boxes;
  for (int i = 0; i < 9; ++i) boxes.push_back({i, i == 0 ? ItemType::SKIN : ItemType::DIAMOND, {}, false});
  return boxes;
}

TEST_F(GameManTest, RandomBoxRedrawsPositionZeroByHowManyChestsAreOpen) {
  for (int opened = 0; opened <= 8; ++opened) {
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
      // RandomBox takes the drawn chest out of the room, so all nine are put back before every
      // draw.
      game().boxConfigs = NumberedBoxes();
      game().unlockBoxCount = opened;
      engine().Seed(seed);
      std::mt19937 copy = engine().random();
      auto pick = [&copy] { return std::uniform_int_distribution<int>(0, 8)(copy); };
      int i = pick();
      // Up to two opened chests, a drawn 0 is always redrawn; from three to five it is redrawn on
      // a percentage below 50; from six on it stands. The redraw happens once and may give 0
      // again. The percentage is drawn only when i is 0 and three to five are open, and
      // short-circuiting keeps the copy in step with that.
      if (i == 0 && opened <= 2) {
        i = pick();
      } else if (i == 0 && opened <= 5 && std::uniform_int_distribution<int>(0, 99)(copy) < 50) {
        i = pick();
      }
      auto box = game().RandomBox();
      ASSERT_TRUE(box);
      ASSERT_EQ(box->count, i) << "opened " << opened << " seed " << seed;
      ASSERT_TRUE(engine().random() == copy) << "opened " << opened << " seed " << seed;
      EXPECT_EQ(game().boxConfigs.size(), 8u);
    }
  }
}

TEST_F(GameManTest, TheSkinChestComesLate) {
  struct Case {
    int opened;
    double chance;  // of drawing position 0
  };
  // A certain redraw needs 0 twice, 1/9 * 1/9, about 0.012. With three open, half the zeros stand
  // and the other half need a second 0, which gives about 0.062. From six on it is the plain 1/9,
  // about 0.111.
  const Case cases[] = {{0, 1.0 / 81}, {2, 1.0 / 81}, {3, 1.0 / 9 * (0.5 + 0.5 / 9)}, {6, 1.0 / 9}};
  for (const Case& c : cases) {
    int zero = 0;
    for (int i = 0; i < DRAWS; ++i) {
      game().boxConfigs = NumberedBoxes();
      game().unlockBoxCount = c.opened;
      zero += game().RandomBox()->count == 0;
    }
    EXPECT_NEAR(zero / double(DRAWS), c.chance, 0.005) << "opened " << c.opened;
  }
}

TEST_F(GameManTest, AnEmptyRoomGivesNothing) {
  game().boxConfigs.clear();
  engine::Log::StartCapture();
  EXPECT_FALSE(game().RandomBox());
  EXPECT_TRUE(engine::Log::Captured("RandomBox with no rewards left"));
}

TEST_F(GameManTest, RandomSkinIsAnUnownedOneChosenUniformly) {
  const std::vector<SkinConfig> skins(config().skinConfigs.begin(), config().skinConfigs.begin() + 5);
  // Of the first five skins, 1 is owned from the start and 3 is claimed here, which leaves 2, 4
  // and 5 with a third of the draws each.
  player().SetClaimedSkin(3);
  player().SetClaimedSkin(5);
  player().RemoveClaimedSkin(5);  // withdrawn counts as not owned
  std::map<int, int> counts;
  for (int i = 0; i < 30'000; ++i) ++counts[game().GetRandomSkinCfg(skins)->id];
  ASSERT_EQ(counts.size(), 3u);
  for (int id : {2, 4, 5}) EXPECT_NEAR(counts[id] / 30'000.0, 1.0 / 3, 0.01) << id;
  EXPECT_FALSE(game().IsSkinAllUnlocked(skins));
  // An empty list counts as fully unlocked.
  EXPECT_TRUE(game().IsSkinAllUnlocked({}));
  OwnAllSkins();
  EXPECT_TRUE(game().IsSkinAllUnlocked(skins));
  EXPECT_FALSE(game().GetRandomSkinCfg(skins));
}

TEST_F(GameManTest, WaitingSkinIsKeptUntilOwnedThenReplaced) {
  const int first = game().GetOrGenerateSkinId();
  EXPECT_FALSE(player().HasSkin(first));
  EXPECT_EQ(player().player.waitSkinId, first);
  EXPECT_EQ(game().GetOrGenerateSkinId(), first);

  // Progress is set only to show that replacing the waiting skin resets it to 0, so the new skin
  // does not inherit what was gathered for the old one.
  player().SetSkinPercent(0.6f);
  player().SetClaimedSkin(first);  // obtained some other way
  const int second = game().GetOrGenerateSkinId();
  EXPECT_NE(second, first);
  EXPECT_FALSE(player().HasSkin(second));
  EXPECT_EQ(player().player.skinPercent, 0.0f);

  OwnAllSkins();
  // 0 stands for no skin, both as the answer and in the profile.
  EXPECT_EQ(game().GetOrGenerateSkinId(), 0);
  EXPECT_EQ(player().player.waitSkinId, 0);
}

TEST_F(GameManTest, RandomUnlockPaysAndSelectsTheSkin) {
  player().AddDiamonds(2000, "test", "", 0, false);
  std::vector<std::string> events;
  // Both listeners append to the same vector, so the comparison below also fixes the order: the
  // skin update comes before the diamond update.
  for (const char* name : {Constant::UpdateSkin, Constant::UpdateDiamonds}) {
    TTEventDispatcher::Instance()->AddEventListener(
        name, TTListenerSelector([&events, name](const TTEvent&) { events.push_back(name); }));
  }
  const SkinConfig skin = config().GetSkinConfig(6);
  game().OnRandomSkinOwned(skin);
  EXPECT_TRUE(player().HasSkin(6));
  EXPECT_EQ(player().GetCurrentSkinId(), 6);
  // The random unlock costs 1500 of the 2000 diamonds.
  EXPECT_EQ(player().GetDiamonds(), 500);
  EXPECT_EQ(player().player.randomSkinCount, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"UpdateSkin", "UpdateDiamonds"}));
  EXPECT_EQ(LastTrackedEvent(), (std::pair<std::string, std::string>{"Brevo_RandomGetSkin", R"({"skinId":"6"})"}));

  // The video path selects the skin as well but takes no diamonds, and it reports under a
  // different event name.
  game().OnWatchAdsSkinOwned(config().GetSkinConfig(8));
  EXPECT_EQ(player().GetCurrentSkinId(), 8);
  EXPECT_EQ(player().GetDiamonds(), 500);
  EXPECT_EQ(LastTrackedEvent(), (std::pair<std::string, std::string>{"Brevo_WatchGetSkin", R"({"skinId":"8"})"}));
}

TEST_F(GameManTest, SkinReminderNeedsTheUnlockPriceOnceGuided) {
  // Before the player has been guided, the reminder shows even with no diamonds. Afterwards 1499
  // is one short and 1500 is enough.
  EXPECT_TRUE(game().CanShowSkinReminder());
  player().player.skinGuided = true;
  player().AddDiamonds(1499, "test", "", 0, false);
  EXPECT_FALSE(game().CanShowSkinReminder());
  player().AddDiamonds(1, "test", "", 0, false);
  EXPECT_TRUE(game().CanShowSkinReminder());
}

}  // namespace
}  // namespace brevo
