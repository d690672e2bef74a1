#pragma once
// The finger that steers the blade, followed from touch to touch: where it went down or last
// moved, and how far it moved sideways in its last accepted move. Fingers are not told apart;
// every touch reported is fed in index order.
#include "game/play/GameStep.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace brevo {

class FingerTracker {
 public:
  // A drag of more than this from where the finger went down starts the run.
  static constexpr float START_DRAG_PIXELS = 8.0f;
  // A move of this or less in one frame does not steer.
  static constexpr float STEER_DEAD_PIXELS = 1.0f;

  // A touch that begins outside TapToStart and Start never steers, even when the run returns to
  // Start while the finger stays down.
  void Began(glm::vec2 at, GameStep step);
  // True when this move starts the run (a drag past the threshold in TapToStart).
  bool Moved(glm::vec2 at, GameStep step);
  void Ended();
  // The finger is forgotten: the next drag is a new one.
  void Release();

  bool hasTouch() const { return hasTouch_; }
  const glm::vec3& lastTouchLocation() const { return lastTouchLocation_; }
  float moveOffsetX() const { return moveOffsetX_; }

 private:
  bool hasTouch_ = false;
  glm::vec3 lastTouchLocation_{0.0f};
  float moveOffsetX_ = 0.0f;
};

}  // namespace brevo
