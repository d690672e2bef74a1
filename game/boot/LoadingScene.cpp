#include "game/boot/LoadingScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/ui/Image.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/AppName.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/LanguageChoice.hpp"
#include "game/ui/DialogManager.hpp"

namespace brevo {

void LoadingScene::Awake() { LogicMan::Instance()->Prepare(AppPrefix(AppName::Brevo) + "/"); }

void LoadingScene::Start() {
  if (!AppsMan::Instance()->IsServerCfgPending()) {
    OnEnterGameScene();
    return;
  }
  StartCoroutine(WaitForServerCfg());
}

// Counted in frame time, not on the wall clock: a headless run, whose frames outrun real time,
// does not stand still for a slow server, and nothing blocks the frame.
engine::Routine LoadingScene::WaitForServerCfg() {
  float waited = 0.0f;
  ShowProgress(0.0f);
  while (AppsMan::Instance()->IsServerCfgPending() && waited < SERVER_CFG_WAIT) {
    co_await engine::NextFrame();
    waited += engine::Time::unscaledDeltaTime();
    ShowProgress(waited / SERVER_CFG_WAIT);
  }
  if (AppsMan::Instance()->IsServerCfgPending()) {
    engine::Log::Info("LoadingScene: no server configuration after {} s, going on without it", SERVER_CFG_WAIT);
  }
  ShowProgress(1.0f);
  OnEnterGameScene();
}

void LoadingScene::ShowProgress(float p) {
  progress = p < 0.0f ? 0.0f : p > 1.0f ? 1.0f : p;
  if (engine::Image* image = bar.Get()) image->SetFillAmount(progress);
}

void LoadingScene::OnEnterGameScene() {
  LanguageChoice::ApplyStartLanguage();
  const int level = engine::QualityForMemory(engine::Device::SystemMemoryMB());
  engine::Quality::Get().SetQualityLevel(level, true);
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  LogicMan::Instance()->StartGame();
  if (!LogicMan::Instance()->ready) {
    // The broken file and its fault are logged already; playing on would mean wrong prices and levels.
    engine::Log::Error("start-up stopped: the game's configuration or a level could not be loaded");
    engine::Engine::Get().RequestQuit(1);
    return;
  }
  StoreMan::Instance()->Init();
  engine::Engine::Get().scenes().LoadScene(AppState::Instance()->ScenePrefix + "GameScene");
}

void LoadingScene::OnDestroy() {
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
}

}  // namespace brevo
