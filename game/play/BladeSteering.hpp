#pragma once
// One frame of the blade's motion during a run, worked out from numbers alone: the lateral speed
// from the drift, the road's friction and the finger; the road's edges; the turn of the track at a
// bend; the heading and the distance covered. The run controller reads the blade's body, calls
// Step and applies the result, so the rules can be checked without scene, physics or input.
#include "game/play/GameStep.hpp"

#include <glm/vec3.hpp>

#include <optional>

namespace brevo {

// The run controller's tuning, in the units the scene sets it in.
struct SteeringTuning {
  float forwardSpeed = 5.0f;       // along z, units per second
  float roadHalfWidth = 1.0f;      // the blade's x stays within +-this
  float roadFriction = 5.0f;       // lateral deceleration opposing the drift, units/s^2
  float moveMulti = 3.0f;          // lateral acceleration per pixel of the last finger move
  float turnSpeed = 2.0f;          // lateral speed set at once when the finger reverses the drift
  float maxSpeed = 15.0f;          // limit of the lateral speed
  float bendRotateSpeed = 125.0f;  // turn of the track at a bend, degrees per second
};

// What the frame brings.
struct SteeringFrame {
  glm::vec3 velocity{0.0f};  // the blade's velocity as the physics left it
  float x = 0.0f;            // the blade's world x
  float moveOffsetX = 0.0f;  // pixels of the finger's last accepted move, or 0
  float dt = 0.0f;
};

// What the frame gives.
struct SteeringResult {
  glm::vec3 velocity{0.0f};     // to set on the blade
  float yaw = 0.0f;             // the blade's heading about the up axis, degrees
  std::optional<float> edgeX;   // the edge the blade is put back on, when it was at or past it
  float bendTurn = 0.0f;        // degrees the track turns about the bend's pivot this frame
  float distance = 0.0f;        // covered this frame, at the velocity set
};

class BladeSteering {
 public:
  static constexpr float RAD_TO_DEG = 57.29578f;
  static constexpr float BEND_TURN = 90.0f;

  SteeringResult Step(const SteeringTuning& tuning, const SteeringFrame& frame);

  // A bend turns the track by +90 degrees (left) or -90 (right) about pivot; a bend that starts
  // while another turns is ignored.
  void StartBend(Dir dir, const glm::vec3& pivot);
  void EndBend() { isBend_ = false; }
  // The lateral acceleration built up so far is dropped (the blade waits at rest).
  void ClearAcceleration() { xAccelerate_ = 0.0f; }

  float xAccelerate() const { return xAccelerate_; }
  bool isBend() const { return isBend_; }
  float bendRotation() const { return bendRotation_; }
  float rotation() const { return rotation_; }
  const glm::vec3& bendRotatePoint() const { return bendRotatePoint_; }

 private:
  // The turn of the track this frame; ends the bend when the full turn is reached.
  float TurnBend(float bendRotateSpeed, float dt);
  float SteerLateral(const SteeringTuning& tuning, float lat, float moveOffsetX, float dt);

  float xAccelerate_ = 0.0f;
  bool isBend_ = false;
  float bendRotation_ = 0.0f;
  float rotation_ = 0.0f;
  glm::vec3 bendRotatePoint_{0.0f};
};

}  // namespace brevo
