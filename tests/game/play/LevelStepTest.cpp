#include "game/play/LevelStep.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo {
namespace {

// P passed, D doing (current), L locked, R reward.
struct RowCase {
  int level;
  int first;
  std::string marks;
};

class LevelStepTest : public test::PlayTest {
 protected:
  LevelStep* MakeStep(int i) {
    engine::GameObject* go = engine::GameObject::Create("Step" + std::to_string(i));
    auto* step = go->AddComponent<LevelStep>();
    step->lblLevel = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::Text>();
    auto image = [go](const char* name) { return engine::GameObject::Create(name, go->transform())->AddComponent<engine::Image>(); };
    step->sprPassed = image("Passed");
    step->sprDoing = image("Doing");
    step->sprLocked = image("Locked");
    step->sprReward = image("Reward");
    return step;
  }
  static char Mark(const LevelStep& s) {
    std::string shown;
    if (s.sprPassed->gameObject()->activeSelf()) shown += 'P';
    if (s.sprDoing->gameObject()->activeSelf()) shown += 'D';
    if (s.sprLocked->gameObject()->activeSelf()) shown += 'L';
    if (s.sprReward->gameObject()->activeSelf()) shown += 'R';
    return shown.size() == 1 ? shown[0] : '?';  // exactly one mark is shown
  }
};

class LevelStepRowTest : public LevelStepTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LevelStepRowTest, TheRowShowsTheGroupOfFiveWithOneMarkEach) {
  PlayerMan::Instance()->ForceSetLevel(GetParam().level);
  BuildScene();
  std::vector<LevelStep*> steps;
  for (int i = 0; i < 5; ++i) {
    steps.push_back(MakeStep(i));
    view->ndLevelSteps.emplace_back(steps.back());
  }
  Step();
  std::string marks;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[i]->lblLevel->text, std::to_string(GetParam().first + i));
    marks += Mark(*steps[i]);
  }
  EXPECT_EQ(marks, GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelStepRowTest,
                         ::testing::Values(RowCase{1, 1, "DLLLR"}, RowCase{7, 6, "PDLLR"}, RowCase{10, 6, "PPPPR"},
                                           RowCase{11, 11, "DLLLR"}));

TEST_F(LevelStepTest, AStoredLevelPastTheEndShowsEveryStepPassedOrRewarded) {
  PlayerMan::Instance()->ForceSetLevel(ConfigMan::Instance()->GetMaxLevel() + 1);
  LevelStep* step = MakeStep(0);
  step->Init(ConfigMan::Instance()->GetMaxLevel() - 1);
  EXPECT_EQ(Mark(*step), 'P');
}

}  // namespace
}  // namespace brevo
