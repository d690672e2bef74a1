#include "game/ui/Wheel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

#include <cmath>
#include <utility>

namespace brevo {

void Wheel::InitWith(engine::GameObject* t, int /*fps*/) {
  target = t;
  bCurve.assign(std::begin(CURVE), std::end(CURVE));
}

void Wheel::Rotate(float rotationTime, float t, float w, std::function<void()> rollEndCallback) {
  if (_startUpdate) return;
  targetRotation = -(360.0f * std::floor(t / 360.0f) + 360.0f - std::fmod(t, 360.0f));
  float start = 0.0f;
  if (engine::GameObject* go = target.Get()) {
    start = std::fmod(go->transform()->localEulerAngles().z, 360.0f);
    if (start < 0.0f) start += 360.0f;
    // An angle a hair below 360 reads as the slot at rest, not as one more turn.
    if (start > 359.999f) start = 0.0f;
  }
  startRotation = start;
  currentAngle_ = start;
  movement = targetRotation - startRotation;
  totalRotationTime = rotationTime;
  elapsedTime = 0.0f;
  wheelItemAngle = w;
  endCallback = std::move(rollEndCallback);
  _startUpdate = true;
}

int Wheel::SlotsPassed() const {
  if (wheelItemAngle <= 0.0f) return 0;
  const float travelled = startRotation - currentAngle_;
  return travelled > 0.0f ? static_cast<int>(travelled / wheelItemAngle) : 0;
}

void Wheel::Update() {
  if (_startUpdate) MoveByFrame(engine::Time::deltaTime());
}

void Wheel::MoveByFrame(float dt) {
  if (!_startUpdate) return;
  elapsedTime += dt;
  const float u = totalRotationTime > 0.0f ? elapsedTime / totalRotationTime : 1.0f;
  const float e = DefaultEasyFunction(u);
  float angle = startRotation + e * movement;
  // The curve rises above 1 near its end and comes back to 1 at u = 1; a frame that carries u
  // past that whole stretch lands on the target too.
  const bool landed = angle < targetRotation || u >= 1.0f;
  if (landed) angle = targetRotation;
  currentAngle_ = angle;
  if (engine::GameObject* go = target.Get()) go->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
  if (!landed) return;
  _startUpdate = false;
  std::function<void()> callback = std::move(endCallback);
  endCallback = nullptr;
  if (callback) callback();
}

float Wheel::DefaultEasyFunction(float u) const {
  const float p1 = bCurve.size() == 4 ? bCurve[1] : CURVE[1];
  const float p2 = bCurve.size() == 4 ? bCurve[3] : CURVE[3];
  return BseBase(u, 0.0f, p1, p2, 1.0f);
}

float Wheel::BseBase(float u, float p0, float p1, float p2, float p3) {
  const float v = 1.0f - u;
  return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

}  // namespace brevo
