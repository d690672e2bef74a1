#include "game/play/CustomGravity.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace brevo {

void CustomGravity::OnEnable() {
  rb = gameObject()->GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rb.Get()) body->SetUseGravity(false);
}

void CustomGravity::FixedUpdate() {
  if (engine::Rigidbody* body = rb.Get()) {
    body->AddForce({0.0f, globalGravity * gravityScale, 0.0f}, engine::ForceMode::Acceleration);
  }
}

}  // namespace brevo
