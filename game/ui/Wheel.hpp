#pragma once
// Turns a target about z towards a slot along an eased curve: a small backward swing, a fast middle
// and a slow landing. The spin ends exactly on the target angle, whatever the frame times, and a
// Rotate while a spin runs is ignored.
//
//   wheel->Rotate(5, 60 * (id - 1) + 1080, 60, [] { /* landed */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace brevo {

class Wheel : public engine::Component {
 public:
  // The inner control points of the easing curve: P1 = (0.42, -0.08), P2 = (0.58, 1.1).
  static constexpr float CURVE[4] = {0.42f, -0.08f, 0.58f, 1.1f};

  engine::Handle<engine::GameObject> target;
  std::vector<float> bCurve;
  float elapsedTime = 0.0f;
  float totalRotationTime = 0.0f;
  float startRotation = 0.0f;
  float movement = 0.0f;
  float targetRotation = 0.0f;
  float wheelItemAngle = 0.0f;
  std::function<void()> endCallback;
  bool _startUpdate = false;

  // fps is the design's nominal frame rate; the spin follows the real frame time.
  void InitWith(engine::GameObject* t, int fps);
  // Starts a spin towards t degrees (four turns clockwise for t in 1080..1440), w degrees a slot.
  void Rotate(float rotationTime, float t, float w, std::function<void()> rollEndCallback);
  bool IsRotating() const { return _startUpdate; }
  // Slot boundaries passed since the spin started (the backward swing counts none).
  int SlotsPassed() const;

  void Update() override;
  void MoveByFrame(float dt);

  // The eased share of the movement at time share u: the y of the curve at parameter u.
  float DefaultEasyFunction(float u) const;
  static float BseBase(float u, float p0, float p1, float p2, float p3);

 private:
  float currentAngle_ = 0.0f;
};

}  // namespace brevo
