/*
 * Starts the selected game behind a loading screen. Start lets the level and table checks begin,
 * and after a short delay the game logic and the store are started and a coroutine loads the start
 * scene, feeding its progress to the bar. When the screen is destroyed, its sounds and dialogs are
 * cleared.
 */
#include "game/boot/LoadingResourcesScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/AppName.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

void LoadingResourcesScene::Start() {
  Utils::DoGC(false);
  // Set directly, because ShowProgress ignores a value below the current one.
  SetFill(0.0f);
  ShowProgress(0.0f);
  // Read and checked while the screen waits; the start below collects it.
  if (AppsMan::Instance()->currentApp == AppName::Brevo) LogicMan::Instance()->Prepare(AppState::Instance()->GamePrefix);
  Invoke(
      [this] {
        if (AppsMan::Instance()->currentApp == AppName::Brevo) {
          // Does nothing if the logic was started before; otherwise it uses what Prepare began
          // above.
          LogicMan::Instance()->StartGame();
          StoreMan::Instance()->Init();
        }
        StartCoroutine(LoadYourAsyncScene());
      },
      START_DELAY);
}

engine::Routine LoadingResourcesScene::LoadYourAsyncScene() {
  auto op = engine::Engine::Get().scenes().LoadSceneAsync(GetScenPrefix() + GetStartSceneName());
  if (!op) co_return;  // the scene manager has logged the unknown name
  while (!op->isDone()) {
    ShowProgress(op->progress());
    co_await engine::NextFrame();
  }
}

std::string LoadingResourcesScene::GetScenPrefix() const {
  // One game of the family keeps its start scene without a prefix.
  if (AppsMan::Instance()->currentApp == AppName::Strevik) return "";
  return AppState::Instance()->ScenePrefix;
}

void LoadingResourcesScene::ShowProgress(float p) {
  // After 0.4 a report of 0.3 is ignored, while 0.4 or more is drawn.
  if (p >= progress) SetFill(p);
}

void LoadingResourcesScene::SetFill(float fill) {
  progress = fill;
  if (engine::Image* image = bar.Get()) image->SetFillAmount(fill);
}

// Also runs when GameRoot takes the scenes down, which it does before the managers go, so both can
// still be found here.
void LoadingResourcesScene::OnDestroy() {
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
  Utils::DoGC(false);
}

}  // namespace brevo
