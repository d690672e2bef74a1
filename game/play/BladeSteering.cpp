#include "game/play/BladeSteering.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace brevo {

SteeringResult BladeSteering::Step(const SteeringTuning& tuning, const SteeringFrame& frame) {
  SteeringResult out;
  // During a bend the blade does not move forward: the track turns under it.
  const bool turning = isBend_;
  if (turning) out.bendTurn = TurnBend(tuning.bendRotateSpeed, frame.dt);
  const float fwd = turning ? 0.0f : tuning.forwardSpeed;

  float lat = SteerLateral(tuning, frame.velocity.x, frame.moveOffsetX, frame.dt);
  if (frame.x <= -tuning.roadHalfWidth) {
    out.edgeX = -tuning.roadHalfWidth;
    if (lat < 0.0f) lat = 0.0f;
  } else if (frame.x >= tuning.roadHalfWidth) {
    out.edgeX = tuning.roadHalfWidth;
    if (lat > 0.0f) lat = 0.0f;
  }
  out.velocity = {lat, frame.velocity.y, fwd};

  // The configured forward speed, also during a bend when the blade has no forward motion, so the
  // blade keeps facing where it steers. A zero forward speed would divide by zero: face sideways.
  if (tuning.forwardSpeed != 0.0f) {
    out.yaw = std::atan(lat / tuning.forwardSpeed) * RAD_TO_DEG;
  } else if (lat != 0.0f) {
    out.yaw = std::copysign(90.0f, lat);
  }
  out.distance = glm::length(out.velocity) * frame.dt;
  return out;
}

void BladeSteering::StartBend(Dir dir, const glm::vec3& pivot) {
  if (isBend_) return;
  rotation_ = 0.0f;
  isBend_ = true;
  bendRotation_ = dir == Dir::Left ? BEND_TURN : -BEND_TURN;
  bendRotatePoint_ = pivot;
}

float BladeSteering::TurnBend(float bendRotateSpeed, float dt) {
  float step = bendRotateSpeed * dt;
  if (bendRotation_ < 0.0f) step = -step;
  if (std::fabs(rotation_ + step) > std::fabs(bendRotation_)) {
    step = bendRotation_ - rotation_;
    rotation_ = bendRotation_;
    isBend_ = false;
  } else {
    rotation_ += step;
  }
  return step;
}

float BladeSteering::SteerLateral(const SteeringTuning& tuning, float lat, float moveOffsetX, float dt) {
  if (moveOffsetX > 0.0f && lat < 0.0f) {
    lat = tuning.turnSpeed;
  } else if (moveOffsetX < 0.0f && lat > 0.0f) {
    lat = -tuning.turnSpeed;
  }
  // Friction opposes the drift; with no drift at all the last acceleration stays, so a finger
  // pressing from a standstill builds up speed frame after frame.
  if (lat > 0.0f) {
    xAccelerate_ = -tuning.roadFriction;
  } else if (lat < 0.0f) {
    xAccelerate_ = tuning.roadFriction;
  }
  xAccelerate_ += moveOffsetX * tuning.moveMulti;
  lat += xAccelerate_ * dt;
  if (std::fabs(lat) > tuning.maxSpeed) lat = std::copysign(tuning.maxSpeed, lat);
  return lat;
}

}  // namespace brevo
