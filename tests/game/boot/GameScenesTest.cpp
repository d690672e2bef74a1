#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/ui/BrevoMainHome.hpp"
#include "game/ui/SelectGameItem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/boot/LoadingResourcesScene.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/bridge/NativeCallBack.hpp"
#include "tests/game/boot/BootFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace brevo {
namespace {

using GameScenesTest = test::BootTest;

int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) ++n;
  return n;
}

TEST_F(GameScenesTest, BootGoesFromTheStartSceneIntoTheGameScene) {
  SetUpGame();
  engine::Log::StartCapture();
  ASSERT_TRUE(engine().scenes().LoadScene(FIRST_SCENE));
  Frames(3);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(engine().scenes().history(), (std::vector<std::string>{"StartScene", "Brevo_GameScene"}));
  const auto start = log.find("scene loaded: StartScene");
  const auto game = log.find("scene loaded: Brevo_GameScene");
  ASSERT_NE(start, std::string::npos) << log;
  ASSERT_NE(game, std::string::npos) << log;
  EXPECT_LT(start, game);
  EXPECT_EQ(Occurrences(log, "LogicMan OnGameEnter"), 1);

  // What the boot keeps: its own object and the SDK's receiver; the loading scene is gone.
  EXPECT_NE(engine::FindObjectOfType<BrevoGameView>(), nullptr);
  EXPECT_NE(engine::GameObject::Find("GamePrepare"), nullptr);
  ASSERT_NE(engine::GameObject::Find("NativeCallBack"), nullptr);
  EXPECT_NE(engine::GameObject::Find("NativeCallBack")->GetComponent<NativeCallBack>(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("LoadingScene"), nullptr);
}

TEST_F(GameScenesTest, LaterEntriesDoNotStartTheLogicOrTheProcessAgain) {
  SetUpGame();
  engine::Log::StartCapture();
  engine().scenes().LoadScene(FIRST_SCENE);
  Frames(3);
  engine().scenes().LoadScene(LOADING_RESOURCES_SCENE);
  bool back = false;
  for (int i = 0; i < 5000 && !back; ++i) {
    Frames(1);
    back = engine().scenes().history().size() == 4;
    if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine().scenes().LoadScene(FIRST_SCENE);
  Frames(3);
  const std::string log = engine::Log::StopCapture();
  ASSERT_TRUE(back);
  EXPECT_EQ(engine().scenes().history(),
            (std::vector<std::string>{"StartScene", "Brevo_GameScene", "LoadingResourcesScene", "Brevo_GameScene",
                                      "StartScene", "Brevo_GameScene"}));
  EXPECT_EQ(Occurrences(log, "LogicMan OnGameEnter"), 1);
  EXPECT_EQ(engine::FindObjectsOfType<NativeCallBack>(true).size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<GamePrepare>(true).size(), 1u);
}

// The registered scenes as a player goes round them: from the game to the home view by back, the
// home's start into the game, and from the game selection through the loading screen into the game.
TEST_F(GameScenesTest, TheHomeViewAndTheGameSelectionLeadBackIntoTheGame) {
  SetUpGame();
  ASSERT_TRUE(engine().scenes().LoadScene(FIRST_SCENE));
  Frames(3);
  BrevoGameView* view = engine::FindObjectOfType<BrevoGameView>();
  ASSERT_NE(view, nullptr);
  view->OnBackClicked();
  Frames(2);
  auto* home = engine::FindObjectOfType<BrevoMainHome>();
  ASSERT_NE(home, nullptr) << "the home view is a registered scene";
  home->StartClicked();
  Frames(2);
  ASSERT_NE(engine::FindObjectOfType<BrevoGameView>(), nullptr);

  ASSERT_TRUE(engine().scenes().LoadScene(SELECT_SCENE));
  Frames(2);
  std::vector<SelectGameItem*> entries = engine::FindObjectsOfType<SelectGameItem>();
  ASSERT_FALSE(entries.empty()) << "the game selection is a registered scene";
  auto own = std::find_if(entries.begin(), entries.end(), [](SelectGameItem* e) { return e->appName == AppName::Brevo; });
  ASSERT_NE(own, entries.end());
  (*own)->OnClicked();
  bool back = false;
  for (int i = 0; i < 5000 && !back; ++i) {
    Frames(1);
    back = engine().scenes().history().back() == GAME_SCENE && engine::FindObjectOfType<BrevoGameView>() != nullptr;
    if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(back);
  EXPECT_EQ(engine().scenes().history(),
            (std::vector<std::string>{"StartScene", "Brevo_GameScene", "Brevo_MenuScene", "Brevo_GameScene",
                                      "SelectScene", "LoadingResourcesScene", "Brevo_GameScene"}));
}

}  // namespace
}  // namespace brevo
