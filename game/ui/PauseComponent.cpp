/*
 * Runs the pause dialog from creation to destruction. CreateAndPop instantiates the template,
 * InitWith stores the two actions and sets the labels, and Popup shows the dialog and stops time.
 * Resume and restart share CloseAfter, which runs the chosen action and then closes, while home
 * closes and loads another scene without running either. holdsTime_ ties Popup to OnDestroy, so
 * the hold on time is given back once and only if it was taken.
 */
#include "game/ui/PauseComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <utility>

namespace brevo {

void PauseComponent::Register() {
  using C = PauseComponent;
  engine::ComponentRegistry::Register<C>("PauseComponent")
      .Field("btnResume", &C::btnResume)
      .Field("btnRestart", &C::btnRestart)
      .Field("lblTitle", &C::lblTitle)
      .Field("lblResume", &C::lblResume)
      .Field("lblRestart", &C::lblRestart)
      .Field("lblHome", &C::lblHome);
  engine::ButtonHandlers::Register("PauseComponent.ResumeClicked", &C::ResumeClicked);
  engine::ButtonHandlers::Register("PauseComponent.RestartClicked", &C::RestartClicked);
  engine::ButtonHandlers::Register("PauseComponent.HomeClicked", &C::HomeClicked);
}

void PauseComponent::CreateAndPop(std::function<void()> resume, std::function<void()> restart) {
  auto* dlg = dialog_parts::Instantiate<PauseComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "PauseComponent");
  if (dlg == nullptr) {
    if (resume) resume();
    return;
  }
  dlg->InitWith(std::move(resume), std::move(restart));
  dlg->Popup();
}

void PauseComponent::InitWith(std::function<void()> resume, std::function<void()> restart) {
  resumeAction = std::move(resume);
  restartAction = std::move(restart);
  dialog_parts::SetTerm(lblTitle, "pause_title");
  dialog_parts::SetTerm(lblResume, "continue_title");
  dialog_parts::SetTerm(lblRestart, "restart_title");
  dialog_parts::SetTerm(lblHome, "home_title");
}

void PauseComponent::Popup() {
  DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{});
  engine::Time::Pause(TIME_PAUSE);
  // Marks the hold as taken. A dialog destroyed before it was popped up leaves this false and
  // releases nothing.
  holdsTime_ = true;
}

void PauseComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void PauseComponent::OnDestroy() {
  // Released here rather than in Close: a dialog that goes with its scene must not leave the next
  // scene frozen.
  if (holdsTime_) engine::Time::Unpause(TIME_PAUSE);
  holdsTime_ = false;
  // The base class has teardown of its own, which this override would otherwise skip.
  BottomBannerDialog::OnDestroy();
}

// The pointer to member selects which stored action to run. The action runs before Close, so time
// is still held while it does, unless the action itself gets the dialog destroyed.
void PauseComponent::CloseAfter(std::function<void()> PauseComponent::*action) {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Closing destroys this component: the action is taken first.
  std::function<void()> callback = std::move(this->*action);
  // Both actions are emptied, so a second press before the dialog is gone runs neither again.
  resumeAction = nullptr;
  restartAction = nullptr;
  // The action may destroy this dialog, for example by closing all dialogs. The handle then yields
  // null and Close is skipped instead of being called on a dead object.
  engine::Handle<PauseComponent> self(this);
  if (callback) callback();
  if (PauseComponent* dlg = self.Get()) dlg->Close();
}

void PauseComponent::ResumeClicked() { CloseAfter(&PauseComponent::resumeAction); }

void PauseComponent::RestartClicked() { CloseAfter(&PauseComponent::restartAction); }

void PauseComponent::HomeClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Nothing after this touches a member, because closing destroys the component; the remaining
  // calls need only globals and a constant.
  Close();
  engine::Time::SetTimeScale(1.0f);
  engine::Engine::Get().scenes().LoadScene(SELECT_SCENE);
}

}  // namespace brevo
