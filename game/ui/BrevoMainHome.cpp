/*
 * Runs the home view's lifetime and its buttons. Start and OnDestroy form a pair around the
 * banner, using the same place name, and OnDestroy also clears sounds and dialogs. The handlers
 * hold no state of their own: each plays the click and hands over to the scene loader, the skin
 * store or the key-value store.
 */
#include "game/ui/BrevoMainHome.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/util/Utils.hpp"

namespace brevo {
namespace {

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

}  // namespace

void BrevoMainHome::Register() {
  using C = BrevoMainHome;
  engine::ComponentRegistry::Register<C>("BrevoMainHome").Field("bg", &C::bg);
  engine::ButtonHandlers::Register("BrevoMainHome.StartClicked", &C::StartClicked);
  engine::ButtonHandlers::Register("BrevoMainHome.SkinClicked", &C::SkinClicked);
  engine::ButtonHandlers::Register("BrevoMainHome.ClearClicked", &C::ClearClicked);
}

void BrevoMainHome::Start() {
  if (Utils::IsPad()) {
    // One factor for all axes keeps the picture's proportions: 1000 units across become 1200.
    // Without a bg the step is skipped.
    if (engine::GameObject* back = bg.Get()) back->transform()->SetLocalScale(glm::vec3(PAD_BG_SCALE));
  }
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
}

void BrevoMainHome::OnDestroy() {
  // Must name the same place as ShowBannerAd in Start, or the banner would stay up in the next
  // scene.
  AdsManager::Instance()->RemoveBannerAd(BANNER_PLACE);
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
}

void BrevoMainHome::StartClicked() {
  PlayButton();
  engine::Engine::Get().scenes().LoadScene(GAME_SCENE);
}

void BrevoMainHome::SkinClicked() {
  PlayButton();
  BrevoStoreComponent::CreateAndPop();
}

void BrevoMainHome::ClearClicked() {
  // Tested here as well as where the button is built, so the handler refuses however it is
  // reached. The check precedes the click sound, so a refused press is silent.
  if (!AppState::Instance()->debug) {
    engine::Log::Warn("BrevoMainHome: clear is a developers' tool, the store is kept without --debug");
    return;
  }
  PlayButton();
  engine::KeyValueStore::Get().DeleteAll();
}

}  // namespace brevo
