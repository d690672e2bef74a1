/*
 * Plays a looping demonstration of the two turning directions until the dialog is closed.
 * ShowGuide flips leftRotation, shows the matching markers and tip, and queues itself again
 * through a tween sequence, while Update turns ndControl every frame in the direction that flag
 * gives. Start launches the loop, and OnDestroy kills the sequence that is still waiting.
 */
#include "game/ui/HelpComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTrailRenderer.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

void HelpComponent::Register() {
  using C = HelpComponent;
  engine::ComponentRegistry::Register<C>("HelpComponent")
      .Field("ndControl", &C::ndControl)
      .Field("ndLeftUp", &C::ndLeftUp)
      .Field("ndLeftDown", &C::ndLeftDown)
      .Field("ndRightUp", &C::ndRightUp)
      .Field("ndRightDown", &C::ndRightDown)
      .Field("lblTips", &C::lblTips)
      .Field("redTail", &C::redTail)
      .Field("blueTail", &C::blueTail)
      .Field("lblTitle", &C::lblTitle);
  engine::ButtonHandlers::Register("HelpComponent.CloseClicked", &C::CloseClicked);
}

void HelpComponent::CreateAndPop() {
  auto* dlg = dialog_parts::Instantiate<HelpComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "HelpComponent");
  if (dlg == nullptr) return;
  dlg->Popup();
}

void HelpComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void HelpComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void HelpComponent::Start() {
  if (Utils::IsNotchScreen()) {
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    // This is how much taller the screen is than the reference shape; a zero width counts as no
    // difference. With r at 1.25, a trail width multiplier of 1 becomes 0.8.
    const float r = w > 0.0f ? (h / w) / REFERENCE_ASPECT : 1.0f;
    // A height of zero gives r = 0, which must not reach the division below.
    if (r > 0.0f) {
      for (const auto& tail : {redTail, blueTail}) {
        if (engine::UiTrailRenderer* trail = tail.Get()) trail->widthMultiplier /= r;
      }
    }
  }
  dialog_parts::SetTerm(lblTitle, "help_title");
  started_ = true;
  ShowGuide();
}

void HelpComponent::ShowGuide() {
  // The old value picks the markers and the tip, the flipped one the turn. If leftRotation was
  // true, ndLeftUp and ndRightDown show with "right_help", and Update now turns negatively.
  const bool wasLeft = leftRotation;
  leftRotation = !leftRotation;
  // Turning positively (counter-clockwise) the blade's left side goes down and its right side up.
  dialog_parts::SetActive(ndLeftUp, wasLeft);
  dialog_parts::SetActive(ndLeftDown, !wasLeft);
  dialog_parts::SetActive(ndRightUp, !wasLeft);
  dialog_parts::SetActive(ndRightDown, wasLeft);
  dialog_parts::SetTerm(lblTips, wasLeft ? "right_help" : "left_help");
  engine::Handle<HelpComponent> self(this);
  sequence = engine::Tweens::NewSequence();
  // Each round queues just one successor, so the loop ends as soon as a callback is killed or
  // finds the component gone.
  sequence->AppendInterval(GUIDE_SECONDS).AppendCallback([self] {
    if (HelpComponent* help = self.Get()) help->ShowGuide();
  });
  sequence->SetTarget(gameObject());
}

void HelpComponent::Update() {
  // The blade rests until ShowGuide has chosen the first direction, so turn and markers agree from
  // the start.
  if (!started_) return;
  engine::GameObject* control = ndControl.Get();
  if (control == nullptr) return;
  // Scaling by the frame time keeps the turning speed the same at any frame rate.
  const float step = ROTATE_SPEED * engine::Time::deltaTime() * (leftRotation ? 1.0f : -1.0f);
  control->transform()->Rotate(glm::vec3(0.0f, 0.0f, step));
}

void HelpComponent::OnDestroy() {
  if (sequence) sequence->Kill();
  sequence.reset();
}

void HelpComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
