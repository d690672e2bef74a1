#include "game/play/Pencil.hpp"

#include "engine/core/GameObject.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/MultiReward.hpp"
#include "game/services/AudioPlayer.hpp"

namespace brevo {
namespace {

constexpr float STEP_PITCH_PER_MULTI = 0.1f;

void Light() { AudioPlayer::Instance()->Vibrate("light"); }

}  // namespace

void Pencil::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  BrevoGameView* view = BrevoGameView::Of(gameObject());
  AudioPlayer* audio = AudioPlayer::Instance();
  if (other->CompareTag("PencilS")) {
    engine::Destroy(other);
    audio->PlayEffectByKey("DashUp02");
    Light();
  } else if (other->CompareTag("Success")) {
    if (view) view->OnGameSuccess();
    audio->VibrateLong();
  } else if (other->CompareTag("Danger")) {
    audio->PlayEffectByKey("DashDown");
    Light();
  } else if (other->CompareTag("Obstacle")) {
    if (view) view->OnGameFail(other);
    audio->VibrateLong();
  } else if (other->CompareTag("Gold")) {
    if (view) view->OnCollectGold(other);
    Light();
  } else if (other->CompareTag("Key")) {
    if (view) view->OnCollectKey(other);
    Light();
  } else if (other->CompareTag("Multi")) {
    const MultiReward* step = other->GetComponent<MultiReward>();
    const std::int32_t m = step ? step->multiIndex : 0;
    if (view) view->OnMultiContact(m);
    audio->PlayEffectByKey("DashUp02", false, 1.0f + STEP_PITCH_PER_MULTI * static_cast<float>(m));
    Light();
  }
}

void Pencil::OnCollisionStay(const engine::Collision& /*collision*/) {
  // Staying in a danger zone has no effect of its own.
}

void Pencil::OnCollisionExit(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Multi")) return;
  const MultiReward* step = other->GetComponent<MultiReward>();
  if (!step) return;
  const std::int32_t top = PlayerMan::Instance()->GetUpgradeCount(UpgradeType::RewardCount) + TOP_STEP_BASE;
  if (step->multiIndex != top) return;
  if (BrevoGameView* view = BrevoGameView::Of(gameObject())) view->SwitchWin();
}

}  // namespace brevo
