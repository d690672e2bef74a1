// The bot's level lines and the price tables as the report reads them.
#include "app/sim/SimInputs.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace brevo::app::sim;

TEST(SimInputs, LevelLineKeepsWhatTheReportNeedsAndRefusesTheRest) {
  std::string error;
  const auto line = ParseLevelLine(
      R"({"level":4,"won":false,"fruit":3,"multiplier":2,"gold":0,"diamonds":870,"simulated_seconds":12.5,)"
      R"("wall_seconds":0.4,"dialogs":["ResultViewFail"],"upgrades":["RewardCount","RewardCount"]})",
      &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->level, 4);
  EXPECT_FALSE(line->won);
  EXPECT_EQ(line->diamonds, 870);
  EXPECT_DOUBLE_EQ(line->simulatedSeconds, 12.5);
  EXPECT_EQ(line->dialogs, std::vector<std::string>{"ResultViewFail"});
  EXPECT_EQ(line->upgrades.size(), 2u);

  const std::vector<std::pair<std::string, std::string>> bad = {
      {"level 4 won", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"level":"4","won":true,"diamonds":1,"dialogs":[],"upgrades":[]})", "\"level\" must be an integer"},
      {R"({"level":4,"won":1,"diamonds":1,"dialogs":[],"upgrades":[]})", "\"won\" must be true or false"},
      {R"({"level":4,"won":true,"diamonds":1.5,"dialogs":[],"upgrades":[]})", "\"diamonds\" must be an integer"},
      {R"({"level":4,"won":true,"diamonds":1,"upgrades":[]})", "\"dialogs\" must be an array"},
      {R"({"level":4,"won":true,"diamonds":1,"dialogs":[],"upgrades":[7]})", "\"upgrades\" must hold only strings"},
  };
  for (const auto& [text, reason] : bad) {
    std::string why;
    EXPECT_FALSE(ParseLevelLine(text, &why)) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

class PriceTablesTest : public ::testing::Test {
 protected:
  brevo::test::TempDir assets;
  void Write(const std::string& name, const std::string& text) {
    const auto dir = assets.path() / "Brevo" / "Config";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (name + ".json")) << text;
  }
  static std::string Week(const std::string& third) {
    std::string days;
    for (int d = 1; d <= 7; ++d) {
      const std::string entry = d == 3 ? third
                                       : R"({"id": )" + std::to_string(d) + R"(, "type": 1, "count": )" +
                                             std::to_string(d * 10) + R"(, "extra": 0, "image": "icon_coin", "experienceSkin": false})";
      days += (d > 1 ? "," : "") + entry;
    }
    return "[" + days + "]";
  }
  void WriteAll() {
    Write("LevelConfigs", R"([{"id": 1}, {"id": 2}, {"id": 3}])");
    Write("SkinConfigs", R"([{"id": 1, "count": 1, "image": "skin_1", "type": 1, "color": [1, 2, 3]},
                            {"id": 2, "count": 1, "image": "skin_2", "type": 1, "color": [1, 2, 3]}])");
    Write("UpgradeConfigs", R"({"upgradeCost1": [10, 20], "upgrade1": [0, 1, 2], "upgradeCost2": [30],
                               "upgrade2": [0.5], "upgradeCost3": [40], "upgrade3": [0.1]})");
    Write("DailyBonusConfigs", Week(R"({"id": 3, "type": 2, "count": 1, "extra": 2, "image": "", "experienceSkin": false})"));
    Write("DailyBonus2Configs", Week(R"({"id": 3, "type": 1, "count": 999, "extra": 0, "image": "icon_coin", "experienceSkin": false})"));
  }
};

TEST_F(PriceTablesTest, ReadFromTheConfigFolder) {
  WriteAll();
  std::string error;
  const auto levels = LoadLevelIds(assets.path().string(), &error);
  ASSERT_TRUE(levels) << error;
  EXPECT_EQ(*levels, (std::vector<int>{1, 2, 3}));
  const auto t = LoadPriceTables(assets.path().string(), &error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->upgradeCosts.size(), 3u);
  EXPECT_EQ(t->upgradeCosts[0].first, "RewardCount");
  EXPECT_EQ(t->upgradeCosts[0].second, (std::vector<std::int64_t>{10, 20}));
  EXPECT_EQ(t->upgradeCosts[2].first, "PencilConsume");
  EXPECT_EQ(*t->CostsOf("PencilConsume"), (std::vector<std::int64_t>{40}));
  EXPECT_EQ(t->skinCount, 2);
  EXPECT_EQ(t->skinsAtStart, 1);
  EXPECT_EQ(t->randomUnlockCost, 1500);
  ASSERT_EQ(t->calendar.size(), 7u);
  EXPECT_EQ(t->calendar[1].diamonds, 20);
  EXPECT_EQ(t->calendar[2].skinId, 2);
  EXPECT_EQ(t->calendar[2].diamondsIfOwned, 999);
}

TEST_F(PriceTablesTest, ABrokenTableIsNamed) {
  WriteAll();
  Write("UpgradeConfigs", R"({"upgradeCost1": "cheap"})");
  std::string error;
  EXPECT_FALSE(LoadPriceTables(assets.path().string(), &error));
  EXPECT_NE(error.find("UpgradeConfigs.json"), std::string::npos) << error;
  std::filesystem::remove(assets.path() / "Brevo" / "Config" / "LevelConfigs.json");
  EXPECT_FALSE(LoadLevelIds(assets.path().string(), &error));
  EXPECT_NE(error.find("LevelConfigs.json: cannot be read"), std::string::npos) << error;
}

}  // namespace
