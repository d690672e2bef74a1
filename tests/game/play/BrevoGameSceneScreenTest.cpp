// The game scene before a run as a player sees it, drawn for real.
#include "game/play/BrevoGameScene.hpp"
#include "tests/game/ScreenFixture.hpp"

namespace brevo {
namespace {

using GameSceneScreenTest = test::GameScreenTest;

TEST_F(GameSceneScreenTest, TheUpgradeButtonsShowBeforeTheRunAndGoWhenItStarts) {
  ASSERT_TRUE(view->ndUpgrades->activeInHierarchy());
  Shot("upgrade_buttons");
  std::vector<Box> boxes;
  for (UpgradeType type : {UpgradeType::RewardCount, UpgradeType::PencilAdd, UpgradeType::PencilConsume}) {
    engine::GameObject* button = Below(view->ndUpgrades.Get(), BrevoGameScene::UpgradeButtonName(type));
    ASSERT_NE(button, nullptr) << BrevoGameScene::UpgradeButtonName(type);
    const Box b = BoxOf(button);
    EXPECT_TRUE(Inside(b, WholeWindow())) << BrevoGameScene::UpgradeButtonName(type);
    EXPECT_GT(Colours(b, 3), 8) << BrevoGameScene::UpgradeButtonName(type) << " is blank";
    for (const Box& other : boxes) {
      const bool apart = b.x >= other.x + other.w || other.x >= b.x + b.w || b.y >= other.y + other.h ||
                         other.y >= b.y + b.h;
      EXPECT_TRUE(apart) << BrevoGameScene::UpgradeButtonName(type) << " overlaps another button";
    }
    boxes.push_back(b);
  }
  const Box row = BoxOf(view->ndUpgrades.Get());
  const glm::vec3 withButtons = Mean(row);

  // The starting drag hides them: the same place then shows the road, not the buttons.
  DragToStart();
  EXPECT_FALSE(view->ndUpgrades->activeInHierarchy());
  EXPECT_GT(glm::length(Mean(row) - withButtons), 10.0f) << "the buttons still show after the start";
}

}  // namespace
}  // namespace brevo
