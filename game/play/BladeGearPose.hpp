#pragma once
// Turns the blade's gear so the camera behind the blade sees its face (the skin's colours and
// teeth) instead of its edge, and spins it about its own axle. The blade body turns to face where
// it steers; the gear keeps a fixed turn towards the camera and follows only a share of that
// heading, so its face stays in view whichever way the blade steers while a swerve still shows.
// Only the model turns: the body, its collider and its path are the body's own.
#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace brevo {

class BladeGearPose : public engine::Component {
 public:
  float spinSpeed = 540.0f;  // degrees per second about the gear's axle
  float faceYaw = 55.0f;     // degrees the face is turned towards the camera
  float steerShare = 0.2f;   // how much of the body's heading the gear follows

  // The gear's heading about the up axis, in degrees, for a body heading of `bodyYaw` degrees.
  float Heading(float bodyYaw) const { return faceYaw + steerShare * Wrapped(bodyYaw); }

  // After the run's own update has turned the body this frame, so the gear never lags a frame behind.
  void LateUpdate() override {
    spin_ = std::fmod(spin_ + spinSpeed * engine::Time::deltaTime(), 360.0f);
    engine::Transform* parent = transform()->parent();
    const float bodyYaw = parent ? Wrapped(parent->eulerAngles().y) : 0.0f;
    const float localYaw = Heading(bodyYaw) - bodyYaw;
    const glm::quat yaw = glm::angleAxis(glm::radians(localYaw), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat spin = glm::angleAxis(glm::radians(spin_), glm::vec3(1.0f, 0.0f, 0.0f));
    transform()->SetLocalRotation(yaw * spin);
  }

 private:
  // Degrees in -180..180.
  static float Wrapped(float degrees) {
    const float d = std::fmod(degrees + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
  }

  float spin_ = 0.0f;
};

}  // namespace brevo
