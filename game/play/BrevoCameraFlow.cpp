#include "game/play/BrevoCameraFlow.hpp"

namespace brevo {

void BrevoCameraFlow::StartFlow(const glm::vec3& lockP) {
  lockPosition = lockP;
  startPosition = transform()->position();
  if (engine::GameObject* t = target.Get()) offset = t->transform()->position() - startPosition;
  flowed = true;
}

void BrevoCameraFlow::LateUpdate() {
  engine::GameObject* t = target.Get();
  if (!flowed || !t) return;
  glm::vec3 p = t->transform()->position() - offset;
  // Only the first locked axis counts: the lock is meant to name one axis.
  if (lockPosition.x > 0.0f) {
    p.x = startPosition.x;
  } else if (lockPosition.y > 0.0f) {
    p.y = startPosition.y;
  } else if (lockPosition.z > 0.0f) {
    p.z = startPosition.z;
  }
  transform()->SetPosition(p);
}

}  // namespace brevo
