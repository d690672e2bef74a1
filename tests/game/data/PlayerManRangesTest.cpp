/*
 * Feeds the profile loader texts whose numbers lie outside, or right at, their allowed ranges,
 * then runs the writing operations on counters already at their limits. A load goes through
 * LogicMan, so the profile is read first and the shipped tables after it, and the skin ids are
 * checked against real table data. Each load starts from an emptied store and leaves its log in a
 * fixture member, where the tests count lines. The tests then compare three things: the profile in
 * memory, the stored text and the backup text.
 */
#include "game/data/PlayerMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/AppState.hpp"
#include "tests/game/data/ProfileStoreFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace brevo {
namespace {

const std::int64_t NOW = test::PROFILE_NOW;

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

// The profile on a real store file, loaded the way start-up loads it, with the shipped tables.
class PlayerManRangesTest : public test::ProfileStoreTest {
 protected:
  // The base fixture is set up first, and the prefix is in place before a test calls Load, which
  // enters the game.
  void SetUp() override {
    ProfileStoreTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
  }
  // Loads `text` afresh as start-up does (profile, then tables); the log of the load is in log_.
  PlayerMan& Load(const std::string& text) {
    // An earlier case's backup must go too: with the backup key taken, a new repair would keep its
    // text under another key and the checks on BackupKey() would read the old one.
    engine::KeyValueStore::Get().DeleteAll();
    engine::KeyValueStore::Get().SetString(PlayerMan::PLAYER_KEY, text);
    PlayerMan& man = *PlayerMan::Instance();
    // The instance is shared by all cases and InitData loads only while this flag is clear, so
    // without this line every case after the first would check the first case's profile.
    man.inited = false;
    engine::Log::StartCapture();
    LogicMan::Instance()->OnGameEnter();
    log_ = engine::Log::StopCapture();
    // The tables have to be in when OnGameEnter returns, because the tests look at the result of
    // the skin checks straight away.
    EXPECT_TRUE(LogicMan::Instance()->ready);
    return man;
  }
  // Counts lines that hold the needle, not occurrences of it, and looks only at lines ended by a
  // newline. In "a\nab\nb" the needle "a" gives 2, and the unfinished last piece "b" is not looked
  // at.
  std::size_t LinesWith(const std::string& needle) const {
    std::size_t n = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = log_.find('\n', start)) != std::string::npos; start = end + 1) {
      n += log_.substr(start, end - start).find(needle) != std::string::npos;
    }
    return n;
  }

  // Replaced by each Load, so it holds the log of the latest one only.
  std::string log_;
};

// Loading repairs the profile in memory only. The broken text stays under the player key, and a
// copy goes under the backup key, until the first change overwrites the former.
TEST_F(PlayerManRangesTest, AStoredValueOutOfRangeIsRepairedLoggedAndTheTextKept) {
  struct Case {
    const char* text;
    const char* member;  // named in the one log line of the repair
    std::function<bool(const PlayerInfo&)> repaired;
  };
  // Numbers move to the nearest end of their range: -50 diamonds become 0 and level 2000000000
  // becomes MAX_LEVEL. A skin id that names no skin has no nearest value, so the current one
  // becomes 1 and the waiting one 0. Map keys outside their range are dropped and counted
  // together: of the keys 0, 1 and 20000 only 1 stays, and one line reports 2 entries. The log
  // names enum keys by number, as in key 11 for BOMB.
  const std::vector<Case> cases = {
      {R"({"diamonds":-50})", "\"diamonds\" -50", [](const PlayerInfo& p) { return p.diamonds == 0; }},
      {R"({"level":0})", "\"level\" 0", [](const PlayerInfo& p) { return p.level == 1; }},
      {R"({"level":-7})", "\"level\" -7", [](const PlayerInfo& p) { return p.level == 1; }},
      {R"({"level":2000000000})", "\"level\" 2000000000",
       [](const PlayerInfo& p) { return p.level == ProfileRanges::MAX_LEVEL; }},
      // The shipped table has fewer than 99 skins.
      {R"({"currentSkinId":99})", "\"currentSkinId\" 99 names no skin",
       [](const PlayerInfo& p) { return p.currentSkinId == 1; }},
      {R"({"currentSkinId":-3})", "\"currentSkinId\" -3", [](const PlayerInfo& p) { return p.currentSkinId == 1; }},
      {R"({"waitSkinId":500})", "\"waitSkinId\" 500", [](const PlayerInfo& p) { return p.waitSkinId == 0; }},
      {R"({"skinPercent":-2.5})", "\"skinPercent\" -2.5", [](const PlayerInfo& p) { return p.skinPercent == 0.0f; }},
      {R"({"skinPercent":7.0})", "\"skinPercent\" 7", [](const PlayerInfo& p) { return p.skinPercent == 1.0f; }},
      {R"({"consecutiveLoginDays":0})", "\"consecutiveLoginDays\" 0",
       [](const PlayerInfo& p) { return p.consecutiveLoginDays == 1; }},
      {R"({"interstitialAdCount":-1})", "\"interstitialAdCount\" -1",
       [](const PlayerInfo& p) { return p.interstitialAdCount == 0; }},
      {R"({"currentKeyCount":-9})", "\"currentKeyCount\" -9",
       [](const PlayerInfo& p) { return p.currentKeyCount == 0; }},
      {R"({"itemMap":{"BOMB":-4}})", "\"itemMap\" key 11 -4",
       [](const PlayerInfo& p) { return p.itemMap->at(ItemType::BOMB) == 0; }},
      {R"({"upgradeCountMap":{"RewardCount":2000000}})", "\"upgradeCountMap\" key 1 2000000",
       [](const PlayerInfo& p) {
         // The count is lowered but the entry stays; at() would throw had the repair dropped it.
         return p.upgradeCountMap->at(UpgradeType::RewardCount) == ProfileRanges::MAX_UPGRADES;
       }},
      {R"({"createDt":-9223372036854775808})", "\"createDt\" -9223372036854775808",
       [](const PlayerInfo& p) { return p.createDt == 0; }},
      {R"({"skinTimeMap":{"3":-9223372036854775808}})", "\"skinTimeMap\": 1 values",
       [](const PlayerInfo& p) { return p.skinTimeMap->at(3) == 0; }},
      {R"({"skinMap":{"0":true,"1":true,"20000":true}})", "\"skinMap\": 2 entries with keys outside 1 to 10000",
       [](const PlayerInfo& p) { return p.skinMap->size() == 1 && p.skinMap->at(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerMan& man = Load(c.text);
    EXPECT_TRUE(c.repaired(man.player));
    // The skin ids are checked again after the tables load, so this also shows that a value
    // repaired once is not reported a second time.
    EXPECT_EQ(LinesWith("player profile member repaired into range"), 1u) << log_;
    EXPECT_EQ(LinesWith(c.member), 1u) << log_;
    EXPECT_EQ(LinesWith("kept under " + PlayerMan::BackupKey()), 1u) << log_;
    EXPECT_EQ(StoredText(PlayerMan::BackupKey()), c.text);
    EXPECT_EQ(StoredText(), c.text);  // the repair itself writes nothing
    // Touches none of the repaired members; it is here for the write it causes.
    man.SetGuided(true);
    EXPECT_TRUE(c.repaired(Stored()));  // and the first change stores the repaired profile
  }
}

// Start-up loads the profile before the tables; the current skin is checked again once they are in.
TEST_F(PlayerManRangesTest, ACurrentSkinTheTableLacksIsRepairedOnceTheTablesLoad) {
  // With tables already loaded, the ids could be checked during the profile load and the later
  // check would go untested.
  ASSERT_TRUE(ConfigMan::Instance()->skinConfigs.empty());
  // 25 is the first id past the table's last, 24. Skin 30 is marked as owned, which does not save
  // it as the current skin.
  const std::string text = R"({"level":3,"currentSkinId":30,"waitSkinId":25,"skinMap":{"1":true,"30":true}})";
  PlayerMan& man = Load(text);
  EXPECT_EQ(man.GetCurrentSkinId(), 1);
  EXPECT_EQ(man.player.waitSkinId, 0);
  EXPECT_EQ(man.GetLevel(), 3);
  EXPECT_EQ(LinesWith("\"currentSkinId\" 30 names no skin (1 to 24), now 1"), 1u) << log_;
  EXPECT_EQ(LinesWith("\"waitSkinId\" 25 names no skin (1 to 24), now 0"), 1u) << log_;
  EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
}

// The values sit on the limits themselves: the top level and diamonds, the last skin of the table,
// skin key 10000 and a full percent. An off-by-one in a range check would show here as a repair.
TEST_F(PlayerManRangesTest, AProfileInRangeIsNeitherRepairedNorBackedUp) {
  const std::string text =
      R"({"level":1000000,"diamonds":2147483647,"currentSkinId":24,"skinMap":{"24":true,"10000":false},)"
      R"("skinPercent":1.0,"waitSkinId":3,"consecutiveLoginDays":1})";
  PlayerMan& man = Load(text);
  EXPECT_EQ(man.GetLevel(), 1'000'000);
  EXPECT_EQ(man.GetDiamonds(), INT_MAX32);
  EXPECT_EQ(man.GetCurrentSkinId(), 24);
  EXPECT_EQ(man.player.skinMap->size(), 2u);
  // Repairs and left-out entries are both logged with these words, so no line means neither
  // happened.
  EXPECT_EQ(LinesWith("player profile"), 0u) << log_;
  EXPECT_EQ(StoredText(PlayerMan::BackupKey()), "");
}

// A million entries load in linear time, and what is over the cap leaves one line in the log.
TEST_F(PlayerManRangesTest, AMapOfAMillionEntriesLoadsTrimmedToItsCap) {
  constexpr int ENTRIES = 1'000'000;
  // Builds an object with keys 1 to ENTRIES behind a prefix, all with the same value: prefix "x"
  // and value "1" give {"x1":1,"x2":1 and so on. Only the first key goes without a comma before
  // it.
  auto map = [](const char* prefix, const char* value) {
    std::string text = "{";
    for (int i = 1; i <= ENTRIES; ++i) text += (i > 1 ? ",\"" : "\"") + (prefix + std::to_string(i)) + "\":" + value;
    return text + "}";
  };
  struct Case {
    const char* member;
    std::string text;
    const char* logged;
    std::function<bool(const PlayerMan&)> check;
  };
  // The logged counts follow from the million entries: 1000000 - 10000 = 990000 for skin keys,
  // 1000000 - 100000 = 900000 for key levels, and 1000000 - 5 named ones = 999995 for items.
  const std::vector<Case> cases = {
      {"skinMap", map("", "true"), "\"skinMap\": 990000 entries with keys outside 1 to 10000 left out",
       [](const PlayerMan& m) {
         // The size alone would not tell which entries stayed; the two ids on either side of the
         // cap do.
         return m.player.skinMap->size() == 10'000u && m.HasSkin(10'000) && !m.HasSkin(10'001);
       }},
      {"keyCollectedMap", map("", "true"), "\"keyCollectedMap\": 900000 entries past the first 100000 left out",
       [](const PlayerMan& m) {
         return m.player.keyCollectedMap->size() == ProfileRanges::MAX_KEY_LEVELS && m.IsKeyColledted(100'000) &&
                !m.IsKeyColledted(100'001);
       }},
      {"skinTimeMap", map("", "1"), "\"skinTimeMap\": 990000 entries with keys outside 1 to 10000 left out",
       [](const PlayerMan& m) { return m.player.skinTimeMap->size() == 10'000u; }},
      // Keys no version writes: five are named, the rest counted in one line.
      {"itemMap", map("x", "1"), "\"itemMap\" and 999995 more entries left out",
       [](const PlayerMan& m) { return m.player.itemMap->empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const std::string text = std::string(R"({"level":5,")") + c.member + "\":" + c.text + "}";
    PlayerMan& man = Load(text);
    EXPECT_EQ(man.GetLevel(), 5);
    EXPECT_TRUE(c.check(man));
    EXPECT_EQ(LinesWith(c.logged), 1u) << log_.substr(0, 2000);
    // Six is the item map's worst case: five named entries and the line that counts the rest.
    EXPECT_LE(LinesWith("player profile"), 6u) << log_.substr(0, 2000);
    EXPECT_EQ(StoredText(PlayerMan::BackupKey()), text);
  }
}

// Money and counters at their top stay there: no reward or increment overflows.
TEST_F(PlayerManRangesTest, MoneyAndCountersSaturateAtTheirTop) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(PlayerMan&)> act;
    std::function<bool(const PlayerInfo&)> stored;
  };
  // Most cases start where one more step would pass the limit. BOMB starts at 2147483600, so
  // adding 100 would pass the top by 53. Spending 47 from the top shows that a full balance still
  // goes down. The stored lastLoginDay of 1 makes today a later day, so the login check does try
  // to raise its counter.
  const std::vector<Case> cases = {
      {"AddDiamonds", R"({"diamonds":2147483647})", [](PlayerMan& m) { m.AddDiamonds(375, "claim"); },
       [](const PlayerInfo& p) { return p.diamonds == INT_MAX32; }},
      {"AddDiamonds spending", R"({"diamonds":2147483647})", [](PlayerMan& m) { m.AddDiamonds(-47, "upgrade"); },
       [](const PlayerInfo& p) { return p.diamonds == INT_MAX32 - 47; }},
      {"AddItem", R"({"itemMap":{"BOMB":2147483600}})", [](PlayerMan& m) { m.AddItem(ItemType::BOMB, 100); },
       [](const PlayerInfo& p) { return p.itemMap->at(ItemType::BOMB) == INT_MAX32; }},
      {"AddInterstitialAdCount", R"({"interstitialAdCount":2147483647})",
       [](PlayerMan& m) { m.AddInterstitialAdCount(); },
       [](const PlayerInfo& p) { return p.interstitialAdCount == INT_MAX32; }},
      {"AddRewardedAdCount", R"({"rewardedAdCount":2147483647})", [](PlayerMan& m) { m.AddRewardedAdCount(); },
       [](const PlayerInfo& p) { return p.rewardedAdCount == INT_MAX32; }},
      {"AddCurrentKeyCount", R"({"currentKeyCount":2147483647})", [](PlayerMan& m) { m.AddCurrentKeyCount(); },
       [](const PlayerInfo& p) { return p.currentKeyCount == INT_MAX32; }},
      {"ReduceCurrentKeyCount", R"({"currentKeyCount":0})", [](PlayerMan& m) { m.ReduceCurrentKeyCount(); },
       [](const PlayerInfo& p) { return p.currentKeyCount == 0; }},
      {"AddRandomSkinCount", R"({"randomSkinCount":2147483647})", [](PlayerMan& m) { m.AddRandomSkinCount(); },
       [](const PlayerInfo& p) { return p.randomSkinCount == INT_MAX32; }},
      {"SetLastClaimDailyBonusDay", R"({"consecutiveLoginDays":2147483647})",
       [](PlayerMan& m) { m.SetLastClaimDailyBonusDay(m.CurrentDay()); },
       [](const PlayerInfo& p) { return p.consecutiveLoginDays == INT_MAX32; }},
      {"CheckConsecutiveLoginDay", R"({"consecutiveLoginDays":2147483647,"lastLoginDay":1})",
       [](PlayerMan& m) { m.CheckConsecutiveLoginDay(true); },
       [](const PlayerInfo& p) { return p.consecutiveLoginDays == INT_MAX32; }},
      {"AddUpgradeCount", R"({"upgradeCountMap":{"PencilAdd":1000}})",
       [](PlayerMan& m) { m.AddUpgradeCount(UpgradeType::PencilAdd); },
       [](const PlayerInfo& p) {
         return p.upgradeCountMap->at(UpgradeType::PencilAdd) == ProfileRanges::MAX_UPGRADES;
       }},
      {"SetLevel", R"({"level":1000000})", [](PlayerMan& m) { m.SetLevel(m.GetLevel() + 1); },
       [](const PlayerInfo& p) { return p.level == ProfileRanges::MAX_LEVEL; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMan& man = Load(c.text);
    EXPECT_EQ(LinesWith("player profile"), 0u) << log_;  // every starting point is in range
    c.act(man);
    man.SetGuided(true);  // stores the profile whether or not the operation wrote
    EXPECT_TRUE(c.stored(Stored())) << StoredText();
  }
}

}  // namespace
}  // namespace brevo
