/*
 * Drives a timed offer that ends in a yes or no answer. CreateAndPop instantiates the dialog, Init
 * stores the callback and shows the first count, and Update runs the clock down. Timeout, the
 * close button and a rewarded video all end in Close, which passes revived to the callback.
 * stopped halts the clock once a video is requested, and revived turns true only when that video
 * succeeds.
 */
#include "game/ui/ReviveComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <string>
#include <utility>

namespace brevo {

void ReviveComponent::Register() {
  using C = ReviveComponent;
  engine::ComponentRegistry::Register<C>("ReviveComponent")
      .Field("countDownText", &C::countDownText)
      .Field("lblTitle", &C::lblTitle)
      .Field("lblContinue", &C::lblContinue);
  engine::ButtonHandlers::Register("ReviveComponent.ContinueClicked", &C::ContinueClicked);
  engine::ButtonHandlers::Register("ReviveComponent.CloseClicked", &C::CloseClicked);
}

void ReviveComponent::CreateAndPop(std::function<void(bool)> reviveCallback) {
  auto* dlg = dialog_parts::Instantiate<ReviveComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "ReviveComponent");
  if (dlg == nullptr) {
    if (reviveCallback) reviveCallback(false);
    return;
  }
  dlg->Init(std::move(reviveCallback));
  dlg->Popup();
}

void ReviveComponent::Init(std::function<void(bool)> reviveAction) {
  reviveCallback = std::move(reviveAction);
  dialog_parts::SetTerm(lblTitle, "revive_title");
  dialog_parts::SetTerm(lblContinue, "continue_title");
  ShowCount();
}

void ReviveComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void ReviveComponent::Close() {
  // Closing destroys this component: what the callback needs is taken first.
  std::function<void(bool)> action = std::move(reviveCallback);
  // Emptied so that a second Close before the component is gone answers nobody twice.
  reviveCallback = nullptr;
  const bool result = revived;
  DialogManager::Instance()->Close(gameObject());
  if (action) action(result);
}

void ReviveComponent::ShowCount() {
  // Whole seconds left, the running one not counted: 4 s left reads 3, the last second reads 0.
  const float left = time > 0.0f ? time : 0.0f;
  int shown = static_cast<int>(left);
  // Truncation already drops the running second, so 3.4 reads 3. Only an exact whole number needs
  // the extra step: 4.0 becomes 3, while 0.0 stays 0.
  if (static_cast<float>(shown) == left && shown > 0) --shown;
  dialog_parts::SetText(countDownText, std::to_string(shown));
}

void ReviveComponent::Update() {
  if (stopped) return;
  time -= engine::Time::deltaTime();
  if (time < 0.0f) {
    Close();
    // Close has destroyed this component, so ShowCount must not run after it.
    return;
  }
  ShowCount();
}

void ReviveComponent::ContinueClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Tested before stopped is set, so without a ready video the clock keeps running.
  if (!AdsManager::Instance()->IsRewardVideoReady()) return;
  // Halted before the video is requested, so the offer cannot time out while the video plays.
  stopped = true;
  // The answer comes after the video, when this dialog may have gone with its scene.
  engine::Handle<ReviveComponent> self(this);
  AppsMan::Instance()->CheckAndShowRewardVideo(VIDEO_NAME, [self](bool ok) {
    ReviveComponent* dlg = self.Get();
    if (dlg == nullptr || !ok) return;
    // Set before Close, which reads it to form the answer. Without a reward it stays false and the
    // dialog stays open for another try.
    dlg->revived = true;
    dlg->Close();
  });
}

// The answer here is false, because revived is set only immediately before the close that follows
// a rewarded video.
void ReviveComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
