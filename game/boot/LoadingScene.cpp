#include "game/boot/LoadingScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/platform/Quality.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppName.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

namespace brevo {

void LoadingScene::Start() { OnEnterGameScene(); }

void LoadingScene::OnEnterGameScene() {
  engine::Localization::Get().SetLanguage("Chinese");
  const int level = engine::QualityForMemory(engine::Device::SystemMemoryMB());
  engine::Quality::Get().SetQualityLevel(level, true);
  AppsMan::Instance()->SelectApp(AppName::Brevo);
  LogicMan::Instance()->StartGame();
  if (!LogicMan::Instance()->ready) {
    // ConfigMan has logged which file is broken and how; playing on would mean wrong prices and levels.
    engine::Log::Error("start-up stopped: the game's configuration could not be loaded");
    engine::Engine::Get().RequestQuit(1);
    return;
  }
  StoreMan::Instance()->Init();
  engine::Engine::Get().scenes().LoadScene(AppConstant::ScenePrefix + "GameScene");
}

void LoadingScene::OnDestroy() {
  // When the whole engine goes down there is nothing left to clear, and no manager may be made.
  if (engine::Engine::Get().shuttingDown()) return;
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
}

}  // namespace brevo
