#include "game/boot/LoadingResourcesScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/services/AppsMan.hpp"
#include "tests/game/boot/BootFixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace brevo {
namespace {

class LoadingResourcesSceneTest : public test::BootTest {
 protected:
  LoadingResourcesScene* Place() {
    return engine::GameObject::Create("Loading")->AddComponent<LoadingResourcesScene>();
  }
  // Frames until the active scene is `name`; the background part of a load ends on its own thread.
  bool FramesUntilScene(const std::string& name) {
    for (int i = 0; i < 5000; ++i) {
      if (engine().scenes().activeScene().name() == name) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(LoadingResourcesSceneTest, BarNeverMovesBack) {
  LoadingResourcesScene* loading = Place();
  auto* image = engine::GameObject::Create("Bar")->AddComponent<engine::Image>();
  image->SetFillAmount(0.7f);  // as left in the screen's layout
  loading->bar = image;
  Frames(1);
  EXPECT_EQ(image->fillAmount, 0.0f);  // the first frame empties the bar
  loading->ShowProgress(0.5f);
  EXPECT_EQ(loading->progress, 0.5f);
  loading->ShowProgress(0.3f);
  EXPECT_EQ(loading->progress, 0.5f);
  EXPECT_EQ(image->fillAmount, 0.5f);
  loading->ShowProgress(1.0f);
  EXPECT_EQ(loading->progress, 1.0f);
  EXPECT_EQ(image->fillAmount, 1.0f);
}

TEST_F(LoadingResourcesSceneTest, StartSceneNameCarriesThePrefixExceptForOneGame) {
  LoadingResourcesScene* loading = Place();
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  EXPECT_EQ(loading->GetScenPrefix() + LoadingResourcesScene::GetStartSceneName(), "Brevo_GameScene");
  AppsMan::Instance()->SelectApp(AppName::Strevik);
  EXPECT_EQ(loading->GetScenPrefix() + LoadingResourcesScene::GetStartSceneName(), "GameScene");
}

TEST_F(LoadingResourcesSceneTest, StartsTheLogicAfterADelayAndShowsTheBackgroundLoad) {
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  std::promise<void> halfway;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool built = false;
  engine().scenes().RegisterScene(
      "Brevo_GameScene",
      engine::SceneBuilder{[&halfway, released](const std::function<void(float)>& progress) {
                             progress(0.5f);
                             halfway.set_value();
                             released.wait();
                           },
                           [&built](engine::Scene&) { built = true; }});
  LoadingResourcesScene* loading = Place();
  engine::Handle<LoadingResourcesScene> handle(loading);
  Frames(1);
  EXPECT_FALSE(LogicMan::HasInstance() && LogicMan::Instance()->started);  // waits 0.1 s first
  EXPECT_EQ(loading->progress, 0.0f);

  RunFor(0.15f);
  EXPECT_TRUE(LogicMan::Instance()->started);
  halfway.get_future().wait();
  Frames(3);
  ASSERT_TRUE(handle.IsAlive());
  // The scene manager holds activation back at 90 % of the background work.
  EXPECT_FLOAT_EQ(loading->progress, 0.45f);
  EXPECT_FALSE(built);

  release.set_value();
  ASSERT_TRUE(FramesUntilScene("Brevo_GameScene"));
  EXPECT_TRUE(built);
  EXPECT_FALSE(handle.IsAlive());
}

TEST_F(LoadingResourcesSceneTest, OtherGamesDoNotStartThisGamesLogic) {
  SetUpGame();
  AppsMan::Instance()->SelectApp(AppName::Taverly);
  engine().scenes().RegisterScene("Taverly_GameScene", [](engine::Scene&) { engine::GameObject::Create("TaverlyRoot"); });
  Place();
  ASSERT_TRUE(FramesUntilScene("Taverly_GameScene"));
  EXPECT_FALSE(LogicMan::HasInstance() && LogicMan::Instance()->started);
}

}  // namespace
}  // namespace brevo
