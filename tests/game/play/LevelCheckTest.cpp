#include "game/play/LevelCheck.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "game/data/ConfigMan.hpp"
#include "tests/game/play/PlayFixture.hpp"
#include "tests/support/LevelBreaks.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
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

// A template met again is taken from what its first walk found, but only where its own nesting
// still fits under the limit: met first near the level's root and then deep down a chain, the deep
// meeting is over the limit and the level is refused, in either order.
TEST_F(LevelCheckTest, ATemplateMetAgainDeeperIsJudgedAtItsNewDepth) {
  const std::string shipped = engine::Resources::root();
  TempDir assets;
  // Chain/T0 includes Chain/T1 ... up to Chain/T15, which includes nothing: from the level's
  // root, T15 is met 16 templates down, one more than the limit allows.
  constexpr int LAST = 15;
  std::filesystem::create_directories(assets.path() / "Chain");
  for (int i = 0; i <= LAST; ++i) {
    nlohmann::ordered_json t = {{"name", "T" + std::to_string(i)}};
    if (i < LAST) t["children"] = nlohmann::ordered_json::array({{{"template", "Chain/T" + std::to_string(i + 1)}}});
    std::ofstream(assets.path() / "Chain" / ("T" + std::to_string(i) + ".json")) << t.dump();
  }
  const auto level = [](std::initializer_list<const char*> children) {
    nlohmann::ordered_json doc = {{"name", "Level"}, {"children", nlohmann::ordered_json::array()}};
    for (const char* c : children) doc["children"].push_back({{"template", c}});
    return doc;
  };
  engine::Resources::SetRoot(assets.path().string());
  const struct {
    const char* label;
    nlohmann::ordered_json doc;
    bool clean;
  } cases[] = {
      {"near the root only", level({"Chain/T10"}), true},
      {"near the root, then deep", level({"Chain/T10", "Chain/T0"}), false},
      {"deep, then near the root", level({"Chain/T0", "Chain/T10"}), false},
      {"one short of the limit twice", level({"Chain/T10", "Chain/T1"}), true},
  };
  for (const auto& c : cases) {
    const auto problem = LevelCheck::Problem(c.doc, "Chain/Level", LevelCheck::Rules::Safe);
    EXPECT_EQ(!problem.has_value(), c.clean) << c.label << ": " << problem.value_or("clean");
    if (problem) {
      EXPECT_NE(problem->find("templates nested deeper than"), std::string::npos) << c.label << ": " << *problem;
    }
  }
  engine::Resources::SetRoot(shipped);
}

}  // namespace
}  // namespace brevo::test
