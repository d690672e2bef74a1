#include "game/play/BrevoLevelComponent.hpp"

#include "engine/assets/Resources.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/Success.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brevo {
namespace {

// Level templates written for the test under a resource prefix of its own, so that shipped levels
// and templates cached by earlier tests never stand in for them.
class BrevoLevelComponentTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterPlayComponents();
    static int run = 0;
    prefix_ = "G1LevelTest" + std::to_string(++run) + "/";
    engine::Resources::AddSearchRoot(levels_.path().string());
    AppState::Instance()->GamePrefix = prefix_;
  }

  void WriteLevel(int id, const std::string& json) {
    const std::filesystem::path dir = levels_.path() / prefix_ / "Prefabs" / "Levels";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("Level " + std::to_string(id) + ".json")) << json;
  }
  static std::string Level(glm::vec3 finish, bool curve) {
    std::string json = R"({"components": [{"type": "BrevoLevelComponent"}], "children": [
      {"name": "Finish", "tag": "Success", "transform": {"position": [)" +
                       std::to_string(finish.x) + ", 0, " + std::to_string(finish.z) + R"(]},
       "components": [{"type": "Success", "effect": "@Finish/Effect"}],
       "children": [{"name": "Effect", "active": false}]})";
    if (curve) json += R"(, {"name": "Bends", "tag": "Curve"})";
    return json + "]}";
  }

  test::TempDir levels_;
  std::string prefix_;
};

struct DistanceCase {
  glm::vec3 finish;
  bool curve;
  float total;
};

class LevelDistanceTest : public BrevoLevelComponentTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(LevelDistanceTest, TheTotalDistanceIsTheWayFromTheBladeToTheFinish) {
  WriteLevel(1, Level(GetParam().finish, GetParam().curve));
  StartView();
  ASSERT_NE(view->levelComp(), nullptr);
  EXPECT_NEAR(view->progress().moveTotalDistance(), GetParam().total, 1e-4f);
  EXPECT_EQ(view->levelComp()->gameObject()->transform()->parent(), level->transform());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDistanceTest,
                         ::testing::Values(DistanceCase{{0.0f, 0.0f, 40.0f}, false, 40.0f},
                                           DistanceCase{{10.0f, 0.0f, 40.0f}, false, 40.0f},
                                           DistanceCase{{10.0f, 0.0f, 40.0f}, true, 50.0f},
                                           DistanceCase{{-10.0f, 0.0f, 40.0f}, true, 50.0f}));

// Five eighths of the way: the blade runs 50 of the 80 units to the finish at its forward speed
// of 5, then fails.
TEST_F(BrevoLevelComponentTest, AFailureReportsTheShareOfTheWayCovered) {
  WriteLevel(1, Level({0.0f, 0.0f, 80.0f}, false));
  StartRun();
  ASSERT_EQ(view->progress().moveTotalDistance(), 80.0f);
  Step(1000);
  EXPECT_NEAR(view->progress().moveDistance(), 50.0f, 1e-2f);
  EXPECT_NEAR(blade->transform()->position().z, 50.0f, 0.25f);  // the body follows a frame or two behind
  view->OnGameFail();
  ASSERT_FALSE(TrackedEvents().empty());
  EXPECT_NE(TrackedEvents().back().find(R"("level-1":"62")"), std::string::npos) << TrackedEvents().back();
}

TEST_F(BrevoLevelComponentTest, ALevelWithoutAFinishMeasuresAHundredAndStillPlays) {
  WriteLevel(1, R"({"components": [{"type": "BrevoLevelComponent"}]})");
  StartView();
  EXPECT_EQ(view->progress().moveTotalDistance(), 100.0f);
  view->OnStartClicked();
  view->OnGameSuccess();  // no effect to show, and no crash for it
  EXPECT_EQ(view->gameStep(), GameStep::Win);
}

TEST_F(BrevoLevelComponentTest, AMissingLevelIsLoggedWithItsPathAndTheRunStillStarts) {
  StartView();
  EXPECT_TRUE(engine::Log::Captured(prefix_ + "Prefabs/Levels/Level 1"));
  EXPECT_EQ(view->progress().moveTotalDistance(), 100.0f);
  EXPECT_EQ(view->gameStep(), GameStep::TapToStart);
}

TEST_F(BrevoLevelComponentTest, ALevelPastTheLastOneBuildsTheLastOne) {
  const std::int32_t last = ConfigMan::Instance()->GetMaxLevel();
  WriteLevel(last, Level({0.0f, 0.0f, 30.0f}, false));
  PlayerMan::Instance()->ForceSetLevel(last + 3);
  StartView();
  EXPECT_EQ(view->progress().moveTotalDistance(), 30.0f);
}

TEST_F(BrevoLevelComponentTest, TheFinishEffectShowsOnlyWhenTheRunIsWon) {
  WriteLevel(1, Level({0.0f, 0.0f, 40.0f}, false));
  StartRun();
  engine::GameObject* finish = view->levelComp()->success.Get();
  ASSERT_NE(finish, nullptr);
  engine::GameObject* effect = finish->GetComponent<Success>()->effect.Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->activeSelf());
  view->OnGameSuccess();
  EXPECT_TRUE(effect->activeSelf());
}

}  // namespace
}  // namespace brevo
