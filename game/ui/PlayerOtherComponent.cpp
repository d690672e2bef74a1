/*
 * Handles a button that moves the player to another game: it picks a promoted game other than
 * excludeAppName, logs the press, selects the pick and opens the loading scene.
 */
#include "game/ui/PlayerOtherComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"

namespace brevo {

void PlayerOtherComponent::Register() {
  engine::ComponentRegistry::Register<PlayerOtherComponent>("PlayerOtherComponent")
      .Field("excludeAppName", &PlayerOtherComponent::excludeAppName);
  engine::ButtonHandlers::Register("PlayerOtherComponent.PlayOtherClicked", &PlayerOtherComponent::PlayOtherClicked);
}

void PlayerOtherComponent::PlayOtherClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  AppsMan* apps = AppsMan::Instance();
  const PromCfg picked = apps->GetRandomPromCfg(excludeAppName);
  AppsMan::LogAppAction("ZPlayOther", excludeAppName);
  // The selection is made before the scene load, so the loading scene starts with the new game
  // already chosen.
  apps->SelectApp(picked.name);
  engine::Engine::Get().scenes().LoadScene(LOADING_RESOURCES_SCENE);
}

}  // namespace brevo
