#include "game/boot/LoadingScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/ui/Image.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AppsMan.hpp"
#include "tests/game/boot/BootFixture.hpp"
#include "tests/support/TestHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  // The language is the start language (here the system's, as told to the device).
  engine::Device::OverrideLanguage("English");
  engine::Localization::Get().SetLanguage("Chinese");
  Place()->OnEnterGameScene();
  EXPECT_EQ(engine::Localization::Get().language(), "English");
  EXPECT_EQ(AppsMan::Instance()->currentApp, AppName::Brevo);
  EXPECT_EQ(AppState::Instance()->GamePrefix, "Brevo/");
  EXPECT_EQ(AppState::Instance()->ScenePrefix, "Brevo_");
  EXPECT_EQ(AppState::Instance()->CurrentGameName, "Brevo");
  EXPECT_TRUE(LogicMan::Instance()->started);
  Frames(1);
  EXPECT_EQ(engine().scenes().activeScene().name(), "Brevo_GameScene");
  EXPECT_NE(engine::FindObjectOfType<BrevoGameView>(), nullptr);
}

TEST_F(LoadingSceneTest, FirstFrameEntersTheGame) {
  SetUpGame();
  Place();
  EXPECT_FALSE(LogicMan::Instance()->started);
  Frames(1);
  EXPECT_TRUE(LogicMan::Instance()->started);
  EXPECT_EQ(engine().scenes().activeScene().name(), "Brevo_GameScene");
}

// The boot as built (start scene, GamePrepare, the loading scene) asking a real local server for
// the server configuration.
class LoadingSceneServerCfgTest : public test::BootTest {
 protected:
  static constexpr const char* PATH = "/union_malvict/game.html";

  void SetUp() override {
    BootTest::SetUp();
    ASSERT_TRUE(server.listening());
    AppState::Instance()->UnionAdsUrl = server.Url(PATH);
  }

  // Builds the start scene, whose set-up sends the request.
  void Boot() {
    SetUpGame();
    ASSERT_TRUE(engine().scenes().LoadScene(FIRST_SCENE));
    Frames(1);
    ASSERT_EQ(engine().scenes().activeScene().name(), FIRST_SCENE);
  }
  bool InGame() { return engine().scenes().activeScene().name() == GAME_SCENE; }
  // The interval the ads manager applies and logs when it is asked for an interstitial.
  std::string LoggedInterval() {
    engine::Log::StartCapture();
    AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass);
    const std::string log = engine::Log::StopCapture();
    const auto at = log.find("interval:");
    return at == std::string::npos ? log : log.substr(at, log.find(',', at) - at);
  }
  engine::Image* Bar() {
    engine::GameObject* go = engine::GameObject::Find("LoadingBar");
    return go ? go->GetComponent<engine::Image>() : nullptr;
  }

  test::TestHttpServer server;
};

TEST_F(LoadingSceneServerCfgTest, AnswerThatArrivesInTimeSetsTheIntervalOfTheRun) {
  server.Route(PATH, test::Answer(200, R"({"shortInterval":20,"longInterval":60})"));
  Boot();
  // No frame time passes, so only the answer can end the wait.
  for (int i = 0; i < 10000 && !InGame(); ++i) {
    Frames(1, 0.0f);
    if (!InGame()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(InGame());
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(AdsManager::Instance()->adPlaces().at(AdsPlace::Pass).interval, 20000);
  EXPECT_EQ(LoggedInterval(), "interval:20000");
}

TEST_F(LoadingSceneServerCfgTest, SilentServerHoldsTheStartOnlyUpToTheLimit) {
  test::TestHttpResponse silent;
  silent.neverAnswer = true;
  server.Route(PATH, silent);
  Boot();
  RunFor(LoadingScene::SERVER_CFG_WAIT / 2);
  EXPECT_FALSE(InGame()) << "the start waits for the answer";
  engine::Image* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->fillAmount, 0.3f) << "and shows how long it has waited";
  EXPECT_LT(bar->fillAmount, 0.7f);
  RunFor(LoadingScene::SERVER_CFG_WAIT / 2 + 0.1f);
  ASSERT_TRUE(InGame()) << "the limit ends the wait";
  EXPECT_EQ(LoggedInterval(), "interval:30000");
}

TEST_F(LoadingSceneServerCfgTest, PlaceholderAddressSendsNothingAndEntersAtOnce) {
  AppState::Instance()->UnionAdsUrl = "https://config.brevo.example/union_malvict/game.html";
  Boot();
  EXPECT_EQ(engine::HttpClient::Get().InFlight(), 0u);
  Frames(1);
  EXPECT_TRUE(InGame());
}

}  // namespace
}  // namespace brevo
