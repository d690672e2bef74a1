#include "game/play/FingerTracker.hpp"

#include <cmath>

namespace brevo {

void FingerTracker::Began(glm::vec2 at, GameStep step) {
  if (step == GameStep::TapToStart || step == GameStep::Start) {
    lastTouchLocation_ = glm::vec3(at, 0.0f);
    hasTouch_ = true;
    moveOffsetX_ = 0.0f;
  } else {
    hasTouch_ = false;
  }
}

bool FingerTracker::Moved(glm::vec2 at, GameStep step) {
  if (!hasTouch_) return false;
  const float dx = at.x - lastTouchLocation_.x;
  if (step == GameStep::TapToStart) {
    // Smaller moves change nothing, so the start drag is measured from where the finger went down.
    if (std::fabs(dx) <= START_DRAG_PIXELS) return false;
    lastTouchLocation_ = glm::vec3(at, 0.0f);
    return true;
  }
  if (step == GameStep::Start) {
    lastTouchLocation_ = glm::vec3(at, 0.0f);
    moveOffsetX_ = std::fabs(dx) > STEER_DEAD_PIXELS ? dx : 0.0f;
  }
  return false;
}

void FingerTracker::Ended() {
  if (hasTouch_) Release();
}

void FingerTracker::Release() {
  hasTouch_ = false;
  moveOffsetX_ = 0.0f;
}

}  // namespace brevo
