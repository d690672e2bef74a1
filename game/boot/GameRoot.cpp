#include "game/boot/GameRoot.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UiInput.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/boot/LogicMan.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/NativeBridge.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/GCManager.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AppPlayerMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/EffectMan.hpp"
#include "game/services/HttpManager.hpp"
#include "game/services/NotificationManager.hpp"
#include "game/services/RateManager.hpp"
#include "game/services/RemoteConfigManager.hpp"
#include "game/services/ShareManager.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/util/UnitHelper.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>

namespace brevo {

template <class T>
void GameRoot::Make() {
  managers_.emplace_back(T::Create()->gameObject());
}

GameRoot::GameRoot() {
  engine::Engine& engine = engine::Engine::Get();
  // Engine services. Systems of one stage run in their declared order (SystemOrder), the rest in
  // this order.
  engine.Service<engine::Input>();
  engine.Service<engine::UiInput>();
  engine.Service<engine::PhysicsWorld>();
  engine.Service<engine::TweenManager>();
  engine.Service<engine::AudioSystem>();
  engine.Service<engine::Renderer>();
  engine.Service<engine::HttpClient>();
  engine.Service<engine::KeyValueStore>();
  engine.Service<engine::Localization>();
  NativeBridge::Get();

  // Managers, lowest library first, so that each finds the ones it uses already there.
  Make<AppState>();  // frame
  Make<TTEventDispatcher>();
  Make<GCManager>();
  Make<AndroidUtils>();  // bridge
  Make<AnalyseManager>();
  Make<Utils>();  // util
  Make<UnitHelper>();
  Make<PlayerMan>();  // data
  Make<ConfigMan>();
  Make<HttpManager>();  // services
  Make<AudioPlayer>();
  Make<AppPlayerMan>();
  Make<RemoteConfigManager>();
  Make<NotificationManager>();
  Make<RateManager>();
  Make<ShareManager>();
  Make<AdsManager>();
  Make<AppsMan>();
  Make<EffectMan>();
  Make<StoreMan>();  // rewards
  Make<GameMan>();
  Make<PopupMan>();
  Make<DialogManager>();  // ui
  Make<LogicMan>();  // boot

  // The calls that go up the order of the libraries.
  ConnectGameLayers();
}

GameRoot::~GameRoot() {
  if (!engine::Engine::TryGet()) return;
  DestroyScenes();
  for (auto it = managers_.rbegin(); it != managers_.rend(); ++it) {
    if (engine::GameObject* holder = it->Get()) engine::DestroyImmediate(holder);
  }
}

// Every object but the managers' own: the scene's, and those kept across scene loads (the SDK's
// callback receiver, the boot object, the bot). Their destruction notices may still use any
// manager. A notice that makes new objects is met by the next pass.
void GameRoot::DestroyScenes() {
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  auto isManager = [this](const engine::GameObject* go) {
    return std::any_of(managers_.begin(), managers_.end(), [go](const auto& h) { return h.Get() == go; });
  };
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    for (engine::Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
      // A destruction notice may take other objects with it (a dialog closing its overlay).
      std::vector<engine::Handle<engine::GameObject>> roots;
      for (engine::GameObject* root : scene->GetRootGameObjects()) {
        if (!isManager(root)) roots.emplace_back(root);
      }
      for (const auto& root : roots) {
        if (engine::GameObject* go = root.Get()) engine::DestroyImmediate(go);
        any = true;
      }
    }
    if (!any) break;
  }
}

}  // namespace brevo
