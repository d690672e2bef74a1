/*
 * Checks that the shipped JSON tables load and keep their rules, that one faulty file makes Reload
 * fail with a single log line while the loaded tables stay in use, and that lookups on the tables
 * give the right values. The tables live in the ConfigMan singleton, which a test fills through
 * Reload or overwrites directly. Tests of faulty files work on a temporary copy of the
 * configuration folder: they first load good tables, so that there is something to keep, then
 * damage a file and reload.
 */
#include "game/data/ConfigMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "tests/support/EngineFixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace brevo {
namespace {

namespace fs = std::filesystem;

class ConfigManTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before a test body runs, because the expected file names, such as
    // Brevo/Config/LevelConfigs, begin with this prefix.
    AppState::Instance()->GamePrefix = "Brevo/";
  }
  // Undoes global state in case a test ended early: a capture still open, or a resource root that
  // points into the temporary folder. The root moves back here because members of a derived
  // fixture, such as dir_, are destroyed only after TearDown.
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Resources::SetRoot(BREVO_ASSETS_DIR);
    EngineTest::TearDown();
  }
  ConfigMan& config() { return *ConfigMan::Instance(); }
};

TEST_F(ConfigManTest, ShippedTablesLoadAndKeepTheirRules) {
  ASSERT_TRUE(config().Reload());
  const ConfigMan& c = config();

  ASSERT_GE(c.levelConfigs.size(), 10u);
  // Level ids must run 1, 2, 3 and so on without a gap, so the entry at index 0 has id 1.
  for (std::size_t i = 0; i < c.levelConfigs.size(); ++i) EXPECT_EQ(c.levelConfigs[i].id, static_cast<int>(i + 1));

  ASSERT_GE(c.skinConfigs.size(), 20u);
  std::set<SkinRewardType> types;
  for (const SkinConfig& s : c.skinConfigs) types.insert(s.type);
  // The set keeps one of each type, so this asks that four different reward types occur among the
  // skins.
  EXPECT_EQ(types.size(), 4u);

  ASSERT_EQ(c.wheelConfigList.size(), 6u);
  int weights = 0;
  bool diamonds = false, skin = false, trial = false;
  for (const RewardConfig& r : c.wheelConfigList) {
    weights += r.probability;
    diamonds |= r.type == ItemType::DIAMOND;
    // A wheel slot of type SKIN is either a skin to keep or, with experienceSkin set, a trial; the
    // wheel must offer at least one of each besides diamonds.
    skin |= r.type == ItemType::SKIN && !r.experienceSkin;
    trial |= r.type == ItemType::SKIN && r.experienceSkin;
  }
  EXPECT_EQ(weights, 100);
  EXPECT_TRUE(diamonds && skin && trial);

  ASSERT_GE(c.dailyBonusList.size(), 7u);
  EXPECT_TRUE(std::any_of(c.dailyBonusList.begin(), c.dailyBonusList.end(),
                          [](const DailyBonusConfig& d) { return d.type == ItemType::SKIN; }));
  // Alternatives are matched to days by position, so the second list must reach at least as far as
  // the first.
  EXPECT_GE(c.dailyBonus2List.size(), c.dailyBonusList.size());

  for (UpgradeType t : {UpgradeType::RewardCount, UpgradeType::PencilAdd, UpgradeType::PencilConsume}) {
    // The fatal form is needed here, since the next line dereferences the pointer.
    ASSERT_NE(c.GetUpgradeCosts(t), nullptr);
    EXPECT_GE(c.GetUpgradeCosts(t)->size(), 5u);
  }
}

// A copy of the shipped configuration in a temporary resource folder, one file of which each case
// breaks.
class BrokenConfigTest : public ConfigManTest {
 protected:
  void SetUp() override {
    ConfigManTest::SetUp();
    fs::create_directories(dir_.path() / "Brevo/Config");
    // The whole folder is copied, so that every file but the one a case damages is still the
    // shipped one and can't cause a fault of its own.
    for (const auto& entry : fs::directory_iterator(fs::path(BREVO_ASSETS_DIR) / "Brevo/Config")) {
      fs::copy_file(entry.path(), dir_.path() / "Brevo/Config" / entry.path().filename());
    }
    engine::Resources::SetRoot(dir_.path().string());
  }
  // Takes the table name without its extension and replaces the whole file. The temporary stream
  // closes at the end of the statement, so the text is on disk before the next Reload reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.path() / "Brevo/Config" / (name + ".json"), std::ios::trunc) << text;
  }
  test::TempDir dir_;
};

TEST_F(BrokenConfigTest, ABrokenFileStopsTheLoadWithOneMessageNamingFileAndFault) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: the file is removed
    const char* reason;
  };
  // Entries are counted from 1 in the messages. Some texts break more than one rule, and the
  // reason shows which is reported: the single daily bonus row with skin 99 is also six days
  // short, but the unknown skin is named. The wrapping weights add up to 4294967396, which is 100
  // above 2 to the power of 32, so a 32-bit sum would look right; the range check on each weight
  // catches them. An upgrade list needs one value more than its prices, hence 3 values for 2
  // prices.
  const Case cases[] = {
      {"LevelConfigs", nullptr, "file not found"},
      {"LevelConfigs", "[]", "the level list is empty"},
      {"LevelConfigs", R"([{"id":1},{"id":1}])", "entry 2: id 1 must be above the previous level 1"},
      {"LevelConfigs", R"([{"level":1}])", "entry 1: member \"id\" is missing"},
      {"SkinConfigs", R"([{"id":1,"count":1,"image":"skin_1","type":1,"color":[1,2,3]},)", "not valid JSON"},
      {"SkinConfigs", R"({"id":1})", "the file must hold a JSON array"},
      {"SkinConfigs", R"([{"id":2,"count":1,"image":"skin_2","type":1,"color":[1,2,3]}])", "entry 1: id must be 1"},
      {"SkinConfigs", R"([{"id":1,"count":1,"image":"skin_1","type":5,"color":[1,2,3]}])", "no skin type"},
      {"SkinConfigs", R"([{"id":1,"count":1,"image":"skin_1","type":1,"color":[1,2,300]}])", "outside 0 to 255"},
      {"SkinConfigs", R"([{"id":1,"count":"1","image":"skin_1","type":1,"color":[1,2,3]}])",
       "member \"count\" must be an integer"},
      {"WheelConfigs", R"([{"id":1,"type":1,"count":5,"image":"a","probability":100,"experienceSkin":false}])",
       "the wheel needs 6 slots, found 1"},
      {"WheelConfigs", "null", "the file must hold a JSON array"},
      // Weights that sum to 100 only when the sum wraps around.
      {"WheelConfigs", R"([{"id":1,"type":1,"count":5,"image":"a","probability":2147483647,"experienceSkin":false},
                           {"id":2,"type":1,"count":5,"image":"a","probability":2147483647,"experienceSkin":false},
                           {"id":3,"type":1,"count":5,"image":"a","probability":102,"experienceSkin":false},
                           {"id":4,"type":1,"count":5,"image":"a","probability":0,"experienceSkin":false},
                           {"id":5,"type":1,"count":5,"image":"a","probability":0,"experienceSkin":false},
                           {"id":6,"type":1,"count":5,"image":"a","probability":0,"experienceSkin":false}])",
       "member \"probability\" 2147483647 is outside 0 to 100"},
      {"DailyBonusConfigs", R"([{"id":1,"type":1,"count":5,"extra":0,"image":"a","experienceSkin":false}])",
       "the daily bonus needs 7 days, found 1"},
      {"DailyBonusConfigs", R"([{"id":1,"type":2,"count":1,"extra":99,"image":"","experienceSkin":false}])",
       "names skin 99"},
      {"DailyBonus2Configs", "[]", "day 3 gives a skin but has no alternative"},
      {"UpgradeConfigs", R"({"upgradeCost1":[1],"upgrade1":[0,1],"upgradeCost2":[1],"upgrade2":"x",
                            "upgradeCost3":[1],"upgrade3":[1]})",
       "member \"upgrade2\" must be an array"},
      {"UpgradeConfigs", R"({"upgradeCost1":[1,2],"upgrade1":[0,1],"upgradeCost2":[],"upgrade2":[],
                            "upgradeCost3":[],"upgrade3":[]})",
       "\"upgrade1\" needs 3 values for 2 prices"},
  };
  // Loads good tables first; their skin count is the baseline that shows a failed Reload replaced
  // nothing.
  ASSERT_TRUE(config().Reload());
  const std::size_t skins = config().skinConfigs.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.reason);
    const fs::path file = dir_.path() / "Brevo/Config" / (std::string(c.file) + ".json");
    // The backup lies outside Brevo/Config, so it is never among the configuration files.
    const fs::path saved = dir_.path() / "saved.json";
    fs::copy_file(file, saved, fs::copy_options::overwrite_existing);
    if (c.text) {
      Write(c.file, c.text);
    } else {
      fs::remove(file);
    }
    engine::Log::StartCapture();
    EXPECT_FALSE(config().Reload());
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find(std::string("config file Brevo/Config/") + c.file + " is unusable"), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    // One newline means one message: loading stops at the first fault, and no later check adds a
    // line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(config().skinConfigs.size(), skins);  // the tables in use stay whole
    // Puts the good file back, also after the case that removed it, so that the next case meets
    // only its own fault.
    fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
  }
  // With each file restored the folder must load again, which shows that the failures came from
  // the cases and not from the copy.
  EXPECT_TRUE(config().Reload());
}

// Each case changes one value of a shipped file (or writes a table over its size cap); the one line
// names the file, the entry and the member.
TEST_F(BrokenConfigTest, AValueOutOfItsRangeStopsTheLoadNamingFileEntryAndMember) {
  // Builds a JSON array from row(1) to row(n), so the number passed in can serve as an id that
  // starts at 1. For n = 2 the text is an opening bracket, row 1, a comma, row 2 and a closing
  // bracket.
  auto rows = [](std::size_t n, const std::function<std::string(std::size_t)>& row) {
    std::string text = "[";
    for (std::size_t i = 1; i <= n; ++i) text += (i > 1 ? "," : "") + row(i);
    return text + "]";
  };
  // One row over the cap, with ids that are otherwise in order, so the size is the only fault. The
  // expected message spells out 10001 and 10000 and must change together with MAX_ROWS.
  const std::string tooManySkins = rows(SkinTableRanges::MAX_ROWS + 1, [](std::size_t i) {
    // Doubled braces are how fmt writes a literal brace; {0} puts the same number into the id and
    // the image name.
    return fmt::format(R"({{"id":{0},"count":1,"image":"skin_{0}","type":1,"color":[1,2,3]}})", i);
  });
  const std::string tooManyLevels = rows(LevelTableRanges::MAX_ROWS + 1, [](std::size_t i) {
    return fmt::format(R"({{"id":{}}})", i);
  });
  struct Case {
    const char* file;
    std::string from;  // replaced in the shipped text by `to`; empty: `to` is the whole file
    std::string to;
    const char* reason;
  };
  // Each replacement hits the first match in the shipped file, so the entry number in the reason
  // depends on that file's content: the first count of 200 on the wheel belongs to entry 3.
  // Entries count from 1 but items inside an upgrade list count from 0, so changing 400 in [200,
  // 400, is reported as item 1. Prices must be integers, so 1e300 fails there by type, while the
  // upgrade values may be fractions and 1e300 fails by range.
  const std::vector<Case> cases = {
      {"SkinConfigs", R"({"id": 3, "count": 1,)", R"({"id": 3, "count": -100000,)",
       "entry 3: member \"count\" -100000 is outside 0 to 1000000"},
      {"SkinConfigs", R"({"id": 5, "count": 1,)", R"({"id": 5, "count": 2147483647,)",
       "entry 5: member \"count\" 2147483647 is outside 0 to 1000000"},
      {"SkinConfigs", "", tooManySkins, "the file holds 10001 entries, more than the 10000 this table may hold"},
      {"WheelConfigs", R"("count": 200,)", R"("count": 2147483647,)",
       "entry 3: member \"count\" 2147483647 is outside 0 to 1000000"},
      {"WheelConfigs", R"("count": 100,)", R"("count": -100000,)",
       "entry 1: member \"count\" -100000 is outside 0 to 1000000"},
      // Two huge weights would overflow their sum.
      {"WheelConfigs", R"("probability": 30,)", R"("probability": 2147483647,)",
       "entry 1: member \"probability\" 2147483647 is outside 0 to 100"},
      {"WheelConfigs", R"("extra": {}})", R"("extra": {"a": -1}})",
       "entry 1: member \"extra\" key \"a\" -1 is outside 0 to 1000000"},
      {"DailyBonusConfigs", R"("count": 150,)", R"("count": -100000,)",
       "entry 2: member \"count\" -100000 is outside 0 to 1000000"},
      {"DailyBonus2Configs", R"("count": 800,)", R"("count": 2147483647,)",
       "entry 7: member \"count\" 2147483647 is outside 0 to 1000000"},
      {"DailyBonusConfigs", R"("extra": 0,)", R"("extra": -5,)",
       "entry 1: member \"extra\" -5 is outside 0 to 1000000"},
      {"UpgradeConfigs", "[200, 400,", "[200, 1e300,", "member \"upgradeCost1\" item 1 must be an integer"},
      {"UpgradeConfigs", "[200, 400,", "[200, 2000000000,",
       "member \"upgradeCost1\" item 1 2000000000 is outside 0 to 1000000"},
      {"UpgradeConfigs", "[0, 1, 2,", "[0, 1e300, 2,", "member \"upgrade1\" item 1 1e+300 is outside 0 to 1000000"},
      {"UpgradeConfigs", "[0.5, 0.5,", "[0.5, -0.5,", "member \"upgrade2\" item 1 -0.5 is outside 0 to 1000000"},
      {"LevelConfigs", R"({"id": 20})", R"({"id": 2000000000})",
       "entry 20: member \"id\" 2000000000 is outside 1 to 1000000"},
      {"LevelConfigs", "", tooManyLevels, "the file holds 10001 entries, more than the 10000 this table may hold"},
  };
  ASSERT_TRUE(config().Reload());
  const std::size_t skins = config().skinConfigs.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.reason);
    const fs::path file = dir_.path() / "Brevo/Config" / (std::string(c.file) + ".json");
    std::string shipped;
    // Reading up to a null character takes in the whole file at once, as the JSON text holds none.
    std::getline(std::ifstream(file), shipped, '\0');
    std::string text = c.to;
    if (!c.from.empty()) {
      text = shipped;
      const std::size_t at = text.find(c.from);
      // Stops the test when the shipped file no longer holds the text to replace. Otherwise
      // replace would throw on the missing position, and the case would no longer describe the
      // file.
      ASSERT_NE(at, std::string::npos) << c.from;
      text.replace(at, c.from.size(), c.to);
    }
    Write(c.file, text);
    engine::Log::StartCapture();
    EXPECT_FALSE(config().Reload());
    const std::string log = engine::Log::StopCapture();
    // Stricter than the test above: the reason must follow the file name directly, so a message
    // that names the wrong entry or member fails.
    EXPECT_NE(log.find(std::string("config file Brevo/Config/") + c.file + " is unusable: " + c.reason),
              std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(config().skinConfigs.size(), skins);
    Write(c.file, shipped);
  }
  // The largest skin table within the cap loads.
  Write("SkinConfigs", rows(SkinTableRanges::MAX_ROWS, [](std::size_t i) {
    // Count and colour sit on their limits here, 1000000 for the count and 0 and 255 for the
    // colour, so this also shows that the bounds themselves are allowed.
    return fmt::format(R"({{"id":{0},"count":1000000,"image":"skin_{0}","type":1,"color":[0,128,255]}})", i);
  }));
  EXPECT_TRUE(config().Reload());
  // The new size proves that the table was really replaced, as the earlier failed reloads had left
  // the old one in place.
  EXPECT_EQ(config().skinConfigs.size(), SkinTableRanges::MAX_ROWS);
}

TEST_F(BrokenConfigTest, ADeeplyNestedTableStopsTheLoadNamingFileAndDepth) {
  ASSERT_TRUE(config().Reload());
  const std::size_t skins = config().skinConfigs.size();
  // 100000 open brackets would exhaust the stack of a parser that recurses without a limit. The
  // load must end with an ordinary message at the depth limit instead.
  Write("SkinConfigs", std::string(100000, '[') + std::string(100000, ']'));
  engine::Log::StartCapture();
  EXPECT_FALSE(config().Reload());
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("config file Brevo/Config/SkinConfigs is unusable"), std::string::npos) << log;
  EXPECT_NE(log.find("JSON nested deeper than 64 levels"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(config().skinConfigs.size(), skins);
}

TEST_F(BrokenConfigTest, ABrokenUpgradeFileLaterKeepsTheLoadedTable) {
  ASSERT_TRUE(config().Reload());
  // A copy, not a reference, so the comparison below is with the prices as they were before the
  // failed reload.
  const auto costs = *config().GetUpgradeCosts(UpgradeType::RewardCount);
  Write("UpgradeConfigs", "{");
  EXPECT_FALSE(config().ReloadABTest());
  EXPECT_EQ(*config().GetUpgradeCosts(UpgradeType::RewardCount), costs);
}

TEST_F(ConfigManTest, LevelsPastTheEndGiveTheLastOne) {
  // The last id differs from its position on purpose. Levels are looked up by position, so level 5
  // gives the fifth entry with id 25, and so does level 9, which lies past the end. The highest
  // level is likewise the last id, 25, and not the number of entries.
  config().levelConfigs = {{1}, {2}, {3}, {4}, {25}};
  EXPECT_EQ(config().GetMaxLevel(), 25);
  EXPECT_EQ(config().GetLevelConfig(1).id, 1);
  EXPECT_EQ(config().GetLevelConfig(4).id, 4);
  EXPECT_EQ(config().GetLevelConfig(5).id, 25);
  EXPECT_EQ(config().GetLevelConfig(9).id, 25);
}

TEST_F(ConfigManTest, UpgradeValues) {
  // The lists come in pairs of prices and values, one pair for each upgrade type.
  config().upgradeConfig = {{100, 200}, {1.0f, 1.5f, 2.5f}, {10, 20, 30}, {0.5f, 0.25f, 2.0f}, {5}, {3.0f}};
  struct Case {
    UpgradeType type;
    int count;
    float value;
  };
  // RewardCount picks the value at the index of the count, so count 2 gives 2.5. PencilAdd adds up
  // as many values as were bought: count 3 gives 0.5 + 0.25 + 2.0 = 2.75, and count 0 gives 0. A
  // negative count or an unknown type gives 0 and must not read outside a list.
  const Case cases[] = {
      {UpgradeType::RewardCount, 0, 1.0f},    {UpgradeType::RewardCount, 2, 2.5f},
      {UpgradeType::PencilAdd, 0, 0.0f},      {UpgradeType::PencilAdd, 1, 0.5f},
      {UpgradeType::PencilAdd, 3, 2.75f},     {UpgradeType::PencilConsume, 1, 3.0f},
      {UpgradeType::PencilConsume, -1, 0.0f}, {static_cast<UpgradeType>(9), 1, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(config().GetUpgrade(c.type, c.count), c.value) << static_cast<int>(c.type) << " " << c.count;
  }
  EXPECT_EQ(*config().GetUpgradeCosts(UpgradeType::PencilAdd), (std::vector<int>{10, 20, 30}));
  // An unknown type has no price list, so callers must check for null before they dereference the
  // result.
  EXPECT_EQ(config().GetUpgradeCosts(static_cast<UpgradeType>(0)), nullptr);
}

TEST_F(ConfigManTest, OwnedSkinDaysShowTheirAlternative) {
  PlayerMan::Instance()->InitData();
  // For a skin day, extra is the id of the skin. The alternatives below use ids from 11 up, so an
  // id alone tells which list a day came from.
  auto day = [](int id, ItemType type, int extra) { return DailyBonusConfig{id, type, 100, extra, "icon_coin", false, {}}; };
  config().dailyBonusList = {day(1, ItemType::DIAMOND, 0), day(2, ItemType::SKIN, 4), day(3, ItemType::SKIN, 7)};
  config().dailyBonus2List = {day(11, ItemType::DIAMOND, 0), day(12, ItemType::DIAMOND, 0), day(13, ItemType::COINS, 0)};
  config().ReplaceConfig();
  // Skin 7 isn't owned yet, so the first pass leaves day 3 as it is.
  EXPECT_EQ(config().dailyBonusList[2].id, 3);
  PlayerMan::Instance()->SetClaimedSkin(7);
  config().ReplaceConfig();
  EXPECT_EQ(config().dailyBonusList[0].id, 1);
  EXPECT_EQ(config().dailyBonusList[1].id, 2);
  // Only the day whose skin is now owned changes, and it takes the entry at the same position, 13.
  // Day 2 offers skin 4, which isn't owned, and day 1 gives no skin, so both keep their own
  // entries.
  EXPECT_EQ(config().dailyBonusList[2].id, 13);
  EXPECT_EQ(config().dailyBonusList.size(), 3u);
}

TEST_F(ConfigManTest, SpritesAndItemsOfTheRecords) {
  SkinConfig skin{5, 1, "skin_5", SkinRewardType::WatchAds, {1, 2, 3}};
  EXPECT_EQ(skin.GetSprite(), (SpriteRef{"Brevo/SkinsUI", "skin_5"}));

  RewardConfig diamondSlot{1, ItemType::DIAMOND, 300, "wheel_coin", 10, false, {}, {}};
  ItemConfig item = diamondSlot.CreateItemCfg();
  // A diamond reward shows the common diamond icon and not the picture of its wheel slot,
  // wheel_coin.
  EXPECT_EQ(item.image, "icon_coin");
  EXPECT_EQ(item.count, 300);
  EXPECT_EQ(item.GetSprite(), (SpriteRef{"Brevo/UI", "icon_coin"}));

  RewardConfig skinSlot{2, ItemType::SKIN, 1, "icon_gift", 10, true, {}, skin};
  item = skinSlot.CreateItemCfg();
  // For a skin slot the picture comes from the skin record, and the slot's own icon_gift is
  // ignored.
  EXPECT_EQ(item.image, "skin_5");
  EXPECT_TRUE(item.experienceSkin);
  EXPECT_EQ(item.GetSprite(), (SpriteRef{"Brevo/SkinsUI", "skin_5"}));
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ((RewardConfig{3, ItemType::COINS, 1, "x", 0, false, {}, {}}.CreateItemCfg().GetSprite()), std::nullopt);

  DailyBonusConfig coins{4, ItemType::COINS, 50, 0, "daily_coins", false, {}};
  EXPECT_EQ(coins.CreateItemCfg().image, "daily_coins");
  EXPECT_EQ(coins.CreateItemCfg().GetSprite(), std::nullopt);  // coins have a picture but no sprite rule
  DailyBonusConfig skinDay{3, ItemType::SKIN, 1, 7, "", true, {}};
  // A skin day carries only the skin's id, so the image name is built from extra: 7 becomes
  // skin_7, even though the day's own image is empty.
  EXPECT_EQ(skinDay.CreateItemCfg().image, "skin_7");
  // An egg skin day loses its image name, unlike the coins day above, which keeps its own.
  EXPECT_EQ((DailyBonusConfig{5, ItemType::EGG_SKIN, 1, 0, "egg", false, {}}.CreateItemCfg().image), "");

  // A box follows the same rules as an item: the diamond icon for diamonds, the skin's picture for
  // a skin, and no sprite for other types such as BOX.
  EXPECT_EQ((BoxConfig{40, ItemType::DIAMOND, {}, false}.GetSprite()), (SpriteRef{"Brevo/UI", "icon_coin"}));
  EXPECT_EQ((BoxConfig{1, ItemType::SKIN, skin, false}.GetSprite()), (SpriteRef{"Brevo/SkinsUI", "skin_5"}));
  EXPECT_EQ((BoxConfig{1, ItemType::BOX, {}, false}.GetSprite()), std::nullopt);
}

}  // namespace
}  // namespace brevo
