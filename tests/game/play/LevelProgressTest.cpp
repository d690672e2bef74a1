// The way to the finish and the share covered, without scene or level.
#include "game/play/LevelProgress.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

TEST(LevelProgressTest, TheShareIsDistanceOverWayAndNotLimitedToOne) {
  LevelProgress progress;
  EXPECT_EQ(progress.Ratio(), 0.0f);  // no way measured: nothing to show
  progress.Measure({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 80.0f}, false);
  progress.Add(30.0f);
  progress.Add(20.0f);
  EXPECT_EQ(progress.moveDistance(), 50.0f);
  EXPECT_EQ(progress.Ratio(), 0.625f);
  progress.Add(40.0f);
  EXPECT_EQ(progress.Ratio(), 90.0f / 80.0f);
  progress.MeasureWithoutFinish();
  EXPECT_EQ(progress.moveTotalDistance(), LevelProgress::DISTANCE_WITHOUT_FINISH);
  // A finish at the blade's start has no way to go.
  progress.Measure({1.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}, true);
  EXPECT_EQ(progress.Ratio(), 0.0f);
}

TEST(LevelProgressTest, ALevelWithBendsAddsItsSidewaysLeg) {
  const glm::vec3 blade{0.0f, 0.5f, 2.0f};
  EXPECT_EQ(LevelProgress::WayToFinish(blade, {10.0f, 0.0f, 42.0f}, false), 40.0f);
  EXPECT_EQ(LevelProgress::WayToFinish(blade, {10.0f, 0.0f, 42.0f}, true), 50.0f);
  EXPECT_EQ(LevelProgress::WayToFinish(blade, {-10.0f, 0.0f, -38.0f}, true), 50.0f);
}

TEST(LevelProgressTest, TheRowStartsAtTheFirstLevelOfItsFive) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {{1, 1}, {5, 1}, {6, 6}, {7, 6}, {10, 6}, {11, 11}};
  for (const auto& [level, start] : rows) EXPECT_EQ(LevelProgress::RowStart(level), start) << "level " << level;
}

}  // namespace
}  // namespace brevo
