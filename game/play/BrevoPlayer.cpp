#include "game/play/BrevoPlayer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"

namespace brevo {

void BrevoPlayer::OnCollisionEnter(const engine::Collision& collision) {
  engine::Log::Debug("BrevoPlayer collision enter:{}", collision.gameObject ? collision.gameObject->name() : "");
}

void BrevoPlayer::OnTriggerEnter(engine::Collider* other) {
  engine::Log::Debug("BrevoPlayer trigger enter tag:{}", other ? other->gameObject()->tag() : "");
}

}  // namespace brevo
