#pragma once
// Conversions between our maths types and Bullet's. Only the physics sources include this.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform Offset(const glm::vec3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }

// What a Bullet object's user index says its user pointer is.
constexpr int KIND_COLLIDER = 1;  // a Collider with a collision object of its own
constexpr int KIND_BODY = 2;      // a Rigidbody

// Bullet derives a kinematic object's velocity every step from where it was and where it is. Once
// it has stood still for two steps that velocity is the same every step, so it is derived only
// while the object's user index 2 counts steps left; whoever moves the object (or sets its
// velocity) restarts the count. Objects that never set it (-1) are derived every step.
constexpr int KINEMATIC_SETTLE_STEPS = 2;
inline void KinematicMoved(btCollisionObject& object) { object.setUserIndex2(KINEMATIC_SETTLE_STEPS); }

}  // namespace engine::bullet
