#include "game/play/BrevoGameScene.hpp"

#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/play/GameMan.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

class BrevoGameSceneTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    RegisterPlayComponents();
    RegisterModels();
  }
};

TEST_F(BrevoGameSceneTest, TheSceneShowsTheLevelRowAndWaitsForTheDrag) {
  BrevoGameView* built = BrevoGameScene::Build();
  Step(30);
  ASSERT_EQ(BrevoGameView::instance.Get(), built);
  EXPECT_EQ(built->gameStep, GameStep::TapToStart);
  EXPECT_GT(built->moveTotalDistance, 0.0f);
  EXPECT_NE(built->levelComp.Get(), nullptr);
  EXPECT_TRUE(built->ndLevelStep->activeSelf());
  EXPECT_FALSE(built->ndLevelProgress->activeSelf());
  EXPECT_EQ(built->ndLevelSteps.size(), 5u);
  EXPECT_EQ(built->startLevelText->text, "1");
}

// The skin button is a real control: a tap on it opens the skin store over the scene, and the
// tap does not start the run.
TEST_F(BrevoGameSceneTest, TappingTheSkinButtonOpensTheStoreWithoutStartingTheRun) {
  engine::Device::SetScreenSize(720, 1280);
  input().SetScreenSize(720, 1280);
  RegisterDialogComponents();
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  const engine::Rect2D r = engine::RectTransform::Of(built->ndSkin.Get())->ScreenRect();
  const glm::vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  input().InjectDown(0, at);
  Step();
  input().InjectUp(0, at);
  Step();
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back()->name(), "SkinView");
  EXPECT_EQ(built->gameStep, GameStep::TapToStart);
}

TEST_F(BrevoGameSceneTest, ADragStartsTheShippedFirstLevelAndTheBladeRunsItToAnEnd) {
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  input().InjectDown(0, {270.0f, 700.0f});
  Step();
  input().InjectMove(0, {290.0f, 700.0f});
  Step();
  ASSERT_EQ(built->gameStep, GameStep::Start);
  EXPECT_TRUE(built->ndLevelProgress->activeSelf());
  // Straight on without steering: the level's own contacts (road, fruit, bends, obstacles, the
  // finish) decide how the run ends.
  bool ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {
    Step();
    ended = built->gameStep == GameStep::Win || built->gameStep == GameStep::End;
  }
  ASSERT_TRUE(ended) << "distance " << built->moveDistance << " of " << built->moveTotalDistance;
  EXPECT_GT(built->moveDistance, 1.0f);
  EXPECT_GT(built->player->transform()->position().y, -1.0f);  // it ran on the road, not below it
}

}  // namespace
}  // namespace brevo
