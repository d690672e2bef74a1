#include "game/play/BrevoDoor.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/tween/Tween.hpp"
#include "game/services/AudioPlayer.hpp"

#include <vector>

namespace brevo {

void BrevoDoor::OnTriggerEnter(engine::Collider* other) {
  if (!other || entered || !other->gameObject()->CompareTag("Wheel")) return;
  entered = true;
  if (engine::GameObject* door = ndDoor.Get()) door->SetActive(false);
  if (engine::GameObject* pieces = ndDoorSegment.Get()) pieces->SetActive(true);
  AudioPlayer::Instance()->PlayEffectByKey("wood_broken");
  AudioPlayer::Instance()->Vibrate("light");
  engine::GameObject* pieces = ndDoorSegment.Get();
  if (!pieces) return;
  // Timed on the pieces rather than on this component: the door may carry it and be hidden now,
  // which would cancel a routine of its own.
  engine::Handle<engine::GameObject> segment(pieces);
  engine::Tweens::DelayedCall(PIECES_LIFETIME, [segment] {
    engine::GameObject* held = segment.Get();
    if (!held) return;
    for (const auto& child : held->children()) engine::Destroy(child.get());
  })->SetTarget(pieces);
}

}  // namespace brevo
