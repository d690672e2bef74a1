#include "game/boot/GameRoot.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// Each test makes its own engine and root, to watch them from boot to shutdown.
class GameRootTest : public ::testing::Test {
 protected:
  TempDir data;
};

// Writes down, as it goes, whether the managers it uses in its destruction notice were there.
class Farewell : public engine::Component {
 public:
  void OnDestroy() override {
    (*journal).push_back(DialogManager::HasInstance() && AudioPlayer::HasInstance() && TTEventDispatcher::HasInstance()
                             ? "managers there"
                             : "managers gone");
    // The notices of a scene's objects still reach every manager, as during a scene load.
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
  }
  std::vector<std::string>* journal = nullptr;
};

// Closing takes another object of the scene with it, as a dialog takes its overlay.
class TakesAnother : public engine::Component {
 public:
  void OnDestroy() override {
    if (engine::GameObject* go = other.Get()) engine::DestroyImmediate(go);
  }
  engine::Handle<engine::GameObject> other;
};

TEST_F(GameRootTest, BootMakesEveryManagerAndShutdownTakesThemDownAfterTheScenesObjects) {
  std::vector<std::string> journal;
  engine::Log::StartCapture();
  {
    engine::Engine engine;
    auto root = std::make_unique<GameRoot>();
    EXPECT_TRUE(PlayerMan::HasInstance());
    EXPECT_TRUE(DialogManager::HasInstance());
    EXPECT_TRUE(AppState::HasInstance());
    engine::Handle<PlayerMan> profile(PlayerMan::Instance());
    engine::Handle<TTEventDispatcher> bus(TTEventDispatcher::Instance());
    for (const char* name : {"InTheScene", "KeptAcrossLoads"}) {
      auto* f = engine::GameObject::Create(name)->AddComponent<Farewell>();
      f->journal = &journal;
    }
    engine::DontDestroyOnLoad(engine::GameObject::Find("KeptAcrossLoads"));
    auto* closing = engine::GameObject::Create("Dialog")->AddComponent<TakesAnother>();
    closing->other = engine::GameObject::Create("Overlay");
    root.reset();
    EXPECT_FALSE(profile.IsAlive());
    EXPECT_FALSE(bus.IsAlive());
    EXPECT_FALSE(PlayerMan::HasInstance());
  }
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(journal, (std::vector<std::string>{"managers there", "managers there"}));
  EXPECT_EQ(log.find("outside the game's lifetime"), std::string::npos) << log;
}

// What the frame changes while a game runs belongs to that game: the next one starts from the
// values a new program has, with nothing reset by hand.
TEST_F(GameRootTest, EachGameStartsFromTheStartValues) {
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game == 0 ? "first game" : "second game");
    engine::Engine engine;
    GameRoot root;
    EXPECT_EQ(AppState::Instance()->GamePrefix, "Zintar/");
    EXPECT_EQ(AppState::Instance()->ScenePrefix, "Zintar_");
    EXPECT_EQ(AppState::Instance()->DefaultAdsInterval, 30);
    EXPECT_EQ(AppState::Instance()->LongAdsInterval, 50);
    EXPECT_FALSE(AppState::Instance()->gamePrepared);
    EXPECT_NE(AppState::Instance()->UnionAdsUrl.find("union_malvict/game.html"), std::string::npos);
    // What this game changes ends with it.
    AppState::Instance()->GamePrefix = "Brevo/";
    AppState::Instance()->DefaultAdsInterval = 12;
    AppState::Instance()->gamePrepared = true;
  }
}

}  // namespace
}  // namespace brevo::test
