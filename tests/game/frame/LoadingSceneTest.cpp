/*
 * Checks what LoadingScene does on entering the game: it picks a quality level from device memory,
 * sets the language and the app constants, starts LogicMan and brings up the game scene. Each test
 * runs SetUpGame before placing the component, then either calls OnEnterGameScene directly or lets
 * the first frame reach it.
 */
#include "game/frame/LoadingScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/Quality.hpp"
#include "game/frame/GameScenes.hpp"
#include "game/frame/GameSetup.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/frame/LogicMan.hpp"
#include "game/services/AppsMan.hpp"
#include "tests/game/frame/BootFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

class LoadingSceneTest : public test::BootTest {
 protected:
  LoadingScene* Place() { return engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>(); }
};

TEST_F(LoadingSceneTest, QualityLevelFollowsDeviceMemory) {
  SetUpGame();
  LoadingScene* loading = Place();
  struct Case {
    int memoryMB;
    int level;
  };
  // Each case moves the level, so a step that sets nothing shows.
  const Case cases[] = {{2048, 0}, {2049, 3}, {3097, 5}, {3096, 3}, {512, 0}, {8192, 5}};
  // The level changes just above each bound: 2048 MB still gives 0 and 2049 gives 3, 3096 still
  // gives 3 and 3097 gives 5.
  for (const Case& c : cases) {
    engine::Device::OverrideMemoryMB(c.memoryMB);
    loading->OnEnterGameScene();
    engine::Quality& quality = engine::Quality::Get();
    EXPECT_EQ(quality.qualityLevel(), c.level) << c.memoryMB << " MB";
    // Applied with its expensive part: the anti-aliasing of the new level is in use.
    EXPECT_EQ(quality.antiAliasing(), engine::Quality::SettingsFor(c.level).antiAliasing) << c.memoryMB << " MB";
  }
}

TEST_F(LoadingSceneTest, EnteringSelectsTheGameStartsTheLogicAndLoadsTheGameScene) {
  SetUpGame();
  // Starts from another language, so that the switch to Chinese shows.
  engine::Localization::Get().SetLanguage("English");
  Place()->OnEnterGameScene();
  EXPECT_EQ(engine::Localization::Get().language(), "Chinese");
  EXPECT_EQ(AppsMan::Instance()->currentApp, AppName::Brevo);
  EXPECT_EQ(AppConstant::GamePrefix, "Brevo/");
  EXPECT_EQ(AppConstant::ScenePrefix, "Brevo_");
  EXPECT_EQ(AppConstant::CurrentGameName, "Brevo");
  EXPECT_TRUE(LogicMan::Instance()->started);
  // The state above is checked right after the call; the active scene is checked after a frame has
  // run.
  Frames(1);
  EXPECT_EQ(engine().scenes().activeScene().name(), "Brevo_GameScene");
  EXPECT_NE(engine::FindObjectOfType<BrevoGameView>(), nullptr);
}

TEST_F(LoadingSceneTest, FirstFrameEntersTheGame) {
  SetUpGame();
  Place();
  // Placing the component starts nothing by itself: LogicMan first exists after the frame.
  EXPECT_FALSE(LogicMan::HasInstance());
  Frames(1);
  EXPECT_TRUE(LogicMan::Instance()->started);
  EXPECT_EQ(engine().scenes().activeScene().name(), "Brevo_GameScene");
}

}  // namespace
}  // namespace brevo
