#include "game/play/LevelCheck.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "game/data/ConfigMan.hpp"
#include "tests/game/play/PlayFixture.hpp"
#include "tests/support/LevelBreaks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevo::test {
namespace {

using LevelCheckTest = PlayTest;

TEST_F(LevelCheckTest, EveryShippedLevelOfTheTablePassesWithACleanLog) {
  const auto& levels = ConfigMan::Instance()->levelConfigs;
  ASSERT_GE(levels.size(), 20u);
  engine::Log::StartCapture();
  EXPECT_TRUE(LevelCheck::CheckAll(levels));
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
  for (const LevelConfig& level : levels) {
    EXPECT_EQ(LevelCheck::ProblemOfFile(LevelCheck::TemplatePath(level.id)), std::nullopt) << level.id;
  }
}

// Every broken level is reported, each with its own file, not only the first one met.
TEST_F(LevelCheckTest, EachBrokenLevelIsLoggedWithItsFileAndFault) {
  const std::string shipped = engine::Resources::root();
  TempDir assets;
  const auto& breaks = LevelBreaks();
  ASSERT_GE(breaks.size(), 2u);
  CopyAssetsWithBrokenLevel(shipped, assets.path(), 4, breaks.front());
  BreakLevel(assets.path(), 9, breaks.back());
  engine::Resources::SetRoot(assets.path().string());
  engine::Log::StartCapture();
  const bool ok = LevelCheck::CheckAll(ConfigMan::Instance()->levelConfigs);
  const std::string log = engine::Log::StopCapture();
  engine::Resources::SetRoot(shipped);
  EXPECT_FALSE(ok);
  EXPECT_NE(log.find("level 4 template Brevo/Prefabs/Levels/Level 4 is unusable: " + breaks.front().fault), std::string::npos)
      << log;
  EXPECT_NE(log.find("level 9 template Brevo/Prefabs/Levels/Level 9 is unusable"), std::string::npos) << log;
  EXPECT_NE(log.find(breaks.back().fault), std::string::npos) << log;
}

}  // namespace
}  // namespace brevo::test
