// The report's arithmetic on tables small enough to work out by hand.
#include "app/sim/Economy.hpp"

#include <gtest/gtest.h>

namespace {

using namespace brevo::app::sim;

LevelLine Line(int level, std::int64_t diamonds, std::vector<std::string> upgrades = {}) {
  LevelLine l;
  l.level = level;
  l.won = true;
  l.diamonds = diamonds;
  l.upgrades = std::move(upgrades);
  return l;
}

PriceTables Small() {
  PriceTables t;
  t.upgradeCosts = {{"Cheap", {100, 200}}, {"Dear", {500}}};
  t.randomUnlockCost = 1000;
  t.skinCount = 4;
  t.skinsAtStart = 1;
  t.diamondsAtStart = 50;
  return t;
}

TEST(Economy, EarnedAddsBackWhatEachPurchaseCost) {
  // 50 at the start; level 1 ends with 250 after buying Cheap #1 (100): it earned 300. Level 2
  // buys Cheap #2 (200) and Dear #1 (500) and ends with 0: it earned 450.
  const auto earned = EarnedPerLevel({Line(1, 250, {"Cheap"}), Line(2, 0, {"Cheap", "Dear"}), Line(3, 40)}, Small(),
                                     nullptr);
  ASSERT_TRUE(earned);
  EXPECT_EQ(*earned, (std::vector<std::int64_t>{300, 450, 40}));
}

TEST(Economy, EarnedRefusesPurchasesTheTablesCannotPrice) {
  struct Case {
    const char* what;
    std::vector<LevelLine> lines;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"unknown kind", {Line(1, 0, {"Cheap"}), Line(2, 0, {"Shiny"})}, "level 2: unknown upgrade \"Shiny\""},
      {"past the last price", {Line(1, 0, {"Dear"}), Line(2, 0, {"Dear"})}, "level 2: purchase 2 of Dear has no price"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(EarnedPerLevel(c.lines, Small(), &error)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

TEST(Economy, SpreadAndAffordability) {
  const Spread s = SpreadOf({2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0});
  EXPECT_DOUBLE_EQ(s.mean, 5.0);
  EXPECT_DOUBLE_EQ(s.deviation, 2.0);
  EXPECT_DOUBLE_EQ(s.min, 2.0);
  EXPECT_DOUBLE_EQ(s.max, 9.0);
  EXPECT_EQ(SpreadOf({}).samples, 0);

  // Levels 5..8; 50 at the start: 150 after level 5, 450 after level 7.
  const std::vector<std::int64_t> earned{100, 0, 300, 10};
  EXPECT_EQ(LevelAffordable(earned, 50, 50, 5), 5) << "affordable after the first level, never before";
  EXPECT_EQ(LevelAffordable(earned, 50, 151, 5), 7);
  EXPECT_EQ(LevelAffordable(earned, 50, 460, 5), 8);
  EXPECT_EQ(LevelAffordable(earned, 50, 461, 5), std::nullopt);

  // Half of four sessions could pay by level 6; one never could.
  const Affordability a = AffordabilityOver({9, std::nullopt, 6, 3});
  EXPECT_EQ(a.median, 6);
  EXPECT_EQ(a.earliest, 3);
  EXPECT_EQ(a.latest, std::nullopt);
  EXPECT_EQ(a.reached, 3);
  EXPECT_EQ(AffordabilityOver({std::nullopt, std::nullopt, 4}).median, std::nullopt);
}

TEST(Economy, PurchasesAddUpEachKindAndOneUnlockPerMissingSkin) {
  const auto p = PurchasesOf(Small());
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].what, "Cheap #1");
  EXPECT_EQ(p[1].what, "Cheap #2");
  EXPECT_EQ(p[1].total, 300);
  EXPECT_EQ(p[2].what, "Dear #1");
  EXPECT_EQ(p[2].total, 500);
  EXPECT_EQ(p[5].what, "random skin unlock #3");
  EXPECT_EQ(p[5].total, 3000);
  EXPECT_TRUE(p[5].unlock && p[5].last);
  EXPECT_TRUE(p[1].last);
  EXPECT_FALSE(p[0].last || p[0].unlock);
}

TEST(Economy, DaysToOwnEverySkin) {
  struct Case {
    const char* what;
    std::vector<CalendarDay> calendar;
    std::vector<double> perLevel;
    SkinPlan plan;
    std::optional<int> days;
    int unlocks;
    int calendarSkins;
  };
  // Four skins, one owned, 50 at the start, unlocks at 1000, two levels a day at 200 each.
  const std::vector<Case> cases = {
      // 450, 850, 1250 (unlock), 650, 1050 (unlock), 450, 850, 1250 (the third unlock) on day 8.
      {"sessions only", {}, {200, 200}, {2, 200.0, false, 100}, 8, 3, 0},
      // Each day ends on 1050 with the calendar's 600: one unlock a day.
      {"calendar diamonds", {{600, 0, 0}}, {200, 200}, {2, 200.0, false, 100}, 3, 3, 0},
      // The first day's claim is already in the session: day 1 ends on 450, then 1450 a day.
      {"first claim measured", {{600, 0, 0}}, {200, 200}, {2, 200.0, true, 100}, 4, 3, 0},
      // Day 2 gives skin 3 (850 held); day 3 reaches 1250 (unlock); day 4 claims the skin day
      // again, owned now, so 900 instead: 650 + 900 pays the last unlock.
      {"calendar skin", {{0, 0, 0}, {0, 3, 900}}, {200, 200}, {2, 200.0, false, 100}, 4, 2, 1},
      {"never within the days", {}, {1.0}, {1, 1.0, false, 30}, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    PriceTables t = Small();
    t.calendar = c.calendar;
    const SkinDays d = DaysToOwnEverySkin(c.perLevel, t, c.plan);
    EXPECT_EQ(d.days, c.days) << c.what;
    EXPECT_EQ(d.unlocksBought, c.unlocks) << c.what;
    EXPECT_EQ(d.calendarSkins, c.calendarSkins) << c.what;
  }
  // With only the calendar's skin left locked, an unlock that pays takes it rather than waiting.
  PriceTables t = Small();
  t.skinCount = 2;
  t.calendar = {{0, 0, 0}, {0, 0, 0}, {0, 2, 700}};
  const SkinDays d = DaysToOwnEverySkin({2000.0}, t, {1, 0.0, false, 10});
  EXPECT_EQ(d.days, 1);
  EXPECT_EQ(d.unlocksBought, 1);
  EXPECT_EQ(d.calendarSkins, 0);
}

}  // namespace
