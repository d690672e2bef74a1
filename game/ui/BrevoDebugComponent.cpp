/*
 * Lets a developer step a level number and start the game there. The number lives in the member
 * level: Awake loads it from the profile, the plus and minus handlers change it and redraw the
 * label, and only ConfirmClicked writes it back. Closing any other way simply drops it.
 */
#include "game/ui/BrevoDebugComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <algorithm>
#include <string>

namespace brevo {

namespace {

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

}  // namespace

void BrevoDebugComponent::Register() {
  using C = BrevoDebugComponent;
  engine::ComponentRegistry::Register<C>("BrevoDebugComponent")
      .Field("lblLevel", &C::lblLevel)
      .Field("goldToggle", &C::goldToggle);
  engine::ButtonHandlers::Register("BrevoDebugComponent.AddClicked", &C::AddClicked);
  engine::ButtonHandlers::Register("BrevoDebugComponent.DecreaseClicked", &C::DecreaseClicked);
  engine::ButtonHandlers::Register("BrevoDebugComponent.ConfirmClicked", &C::ConfirmClicked);
  engine::ButtonHandlers::Register("BrevoDebugComponent.OnGoldOpenChanged", &C::OnGoldOpenChanged);
  engine::ButtonHandlers::Register("BrevoDebugComponent.CloseClicked", &C::CloseClicked);
}

void BrevoDebugComponent::CreateAndPop() {
  // Checked before the template is instantiated, so a refused call creates no objects.
  if (!AppState::Instance()->debug) {
    engine::Log::Warn("BrevoDebugComponent: the level select is a developers' tool, not opened without --debug");
    return;
  }
  auto* dlg = dialog_parts::Instantiate<BrevoDebugComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "BrevoDebugComponent");
  if (dlg == nullptr) return;
  // No separate filling step is needed here, because Awake has its own read of the profile and
  // label update.
  dlg->Popup();
}

void BrevoDebugComponent::Awake() {
  level = PlayerMan::Instance()->GetLevel();
  ShowLevel();
}

void BrevoDebugComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoDebugComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

// The label does not follow the member by itself, so each change of level has to be followed by
// this call.
void BrevoDebugComponent::ShowLevel() { dialog_parts::SetTerm(lblLevel, "debug_level", {std::to_string(level)}); }

void BrevoDebugComponent::AddClicked() {
  PlayButton();
  ++level;
  ShowLevel();
}

void BrevoDebugComponent::DecreaseClicked() {
  PlayButton();
  // At level 1 the step gives 0 and is raised back to 1; from 5 it gives 4. The explicit type
  // makes both arguments of std::max the same type, which the template requires.
  level = std::max<std::int32_t>(level - 1, 1);
  ShowLevel();
}

void BrevoDebugComponent::ConfirmClicked() {
  PlayButton();
  // Stored before the scene is loaded, so that the game scene finds the chosen level in the
  // profile.
  PlayerMan::Instance()->ForceSetLevel(level);
  engine::Engine::Get().scenes().LoadScene(GAME_SCENE);
  Close();
}

void BrevoDebugComponent::OnGoldOpenChanged(bool) { PlayButton(); }

void BrevoDebugComponent::CloseClicked() {
  PlayButton();
  Close();
}

}  // namespace brevo
