/*
 * Builds the failure dialog from its template, shows it through DialogManager and turns its two
 * buttons into outcomes. CreateAndPop runs Init before Popup, so texts and callback are in place
 * when the dialog appears. Both handlers then close the dialog, which destroys the component, and
 * differ in whether the callback runs or the menu scene loads.
 */
#include "game/ui/FailComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <utility>

namespace brevo {

void FailComponent::Register() {
  using C = FailComponent;
  engine::ComponentRegistry::Register<C>("FailComponent")
      .Field("lblTitle", &C::lblTitle)
      .Field("lblRestart", &C::lblRestart)
      .Field("lblHome", &C::lblHome);
  engine::ButtonHandlers::Register("FailComponent.RestartClicked", &C::RestartClicked);
  engine::ButtonHandlers::Register("FailComponent.HomeClicked", &C::HomeClicked);
}

void FailComponent::CreateAndPop(std::function<void()> reviveCallback) {
  auto* dlg = dialog_parts::Instantiate<FailComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "FailComponent");
  if (dlg == nullptr) {
    if (reviveCallback) reviveCallback();
    return;
  }
  dlg->Init(std::move(reviveCallback));
  dlg->Popup();
}

void FailComponent::Init(std::function<void()> reviveAction) {
  reviveCallback = std::move(reviveAction);
  dialog_parts::SetTerm(lblTitle, "fail_title");
  dialog_parts::SetTerm(lblRestart, "restart_title");
  dialog_parts::SetTerm(lblHome, "home_title");
}

void FailComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void FailComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void FailComponent::RestartClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Closing destroys this component: the action is taken first.
  std::function<void()> action = std::move(reviveCallback);
  // A moved-from std::function has an unspecified value, so the member is emptied explicitly.
  reviveCallback = nullptr;
  Close();
  // The local copy outlives the component; no member may be used after Close.
  if (action) action();
}

void FailComponent::HomeClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  reviveCallback = nullptr;
  Close();
  // This may follow Close because it reads singletons and a static constant, nothing of the
  // destroyed component.
  engine::Engine::Get().scenes().LoadScene(AppState::Instance()->ScenePrefix + MENU_SCENE);
}

}  // namespace brevo
