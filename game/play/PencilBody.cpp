#include "game/play/PencilBody.hpp"

#include "engine/core/GameObject.hpp"
#include "game/services/AudioPlayer.hpp"

namespace brevo {

void PencilBody::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !(other->CompareTag("Frame") || other->CompareTag("Wheel"))) return;
  AudioPlayer::Instance()->PlayEffectByKey("InkPot");
  AudioPlayer::Instance()->Vibrate("light");
}

}  // namespace brevo
