#include "game/play/PencilMoveLeftRight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/play/RenderedBounds.hpp"

#include <cmath>

namespace brevo {

void PencilMoveLeftRight::Start() { bounds = RenderedBounds(gameObject()); }

void PencilMoveLeftRight::Update() {
  transform()->Translate({moveSpeed * engine::Time::deltaTime(), 0.0f, 0.0f}, engine::Space::Self);
  const float x = transform()->position().x;
  const float halfWidth = bounds.size().x * 0.5f;
  if (x - halfWidth < -xLimit) {
    moveSpeed = std::fabs(moveSpeed);
  } else if (x + halfWidth > xLimit) {
    moveSpeed = -std::fabs(moveSpeed);
  }
}

}  // namespace brevo
