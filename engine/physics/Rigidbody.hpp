#pragma once
// A body moved by the simulation (dynamic) or by game code (kinematic). Its shape is made of the
// non-trigger colliders on its object and its children. Velocities are world-space and those of
// the centre of mass; position and rotation are the object's.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>

class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// World axes along which the simulation may not move or turn the body.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flags)) == static_cast<std::uint32_t>(flags);
}

enum class ForceMode {
  Force,          // mass * distance / s^2, over the next step
  Acceleration,   // distance / s^2 whatever the mass, over the next step
  Impulse,        // mass * distance / s, at once
  VelocityChange  // distance / s whatever the mass, at once
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on) { useGravity_ = on; }
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool on);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Radians per second about world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: the placement to reach by the end of the next step (pushing what is in the
  // way). Dynamic bodies are placed at once, like a transform change.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // Centre of mass in world space.
  glm::vec3 worldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;

  // Work of the physics world around each step.
  void PreStep(PhysicsWorld& world);
  void PostStep();
  void Unplace(PhysicsWorld& world);
  void AddChild(Collider* c);
  void RemoveChild(Collider* c);
  void Rebuild(PhysicsWorld& world, const glm::vec3& position, const glm::quat& rotation);
  void ApplyDamping();
  void ApplyConstraints();
  void ApplyPendingForces();
  glm::vec3 ComputeCenterOfMass() const;
  void ObjectPose(glm::vec3& position, glm::quat& rotation) const;
  void SetBodyPose(const glm::vec3& position, const glm::quat& rotation, bool teleport);
  bool dynamic() const { return !isKinematic_; }
  // The collider that owns child shape `index` of the compound, or the first one.
  Collider* ChildCollider(int index) const;
  // Velocity of a point of the body as the step began, before contacts changed it: what an impact
  // is measured by.
  glm::vec3 VelocityAt(const glm::vec3& worldPoint) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  // Kept while there is no Bullet body yet (added this frame) and handed to it when it is made.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 stepVelocity_{0.0f};
  glm::vec3 stepAngularVelocity_{0.0f};
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;

  bool registered_ = false;
  bool rebuild_ = true;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btEmptyShape> empty_;
  std::unique_ptr<btRigidBody> body_;
  glm::vec3 centerOfMass_{0.0f};  // in the object's frame, unscaled
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The transform's revision that the synced placement was read at.
  std::uint64_t syncedRevision_ = ~std::uint64_t{0};
  // The kinematic target last given to Bullet (valid while kinematicPlaced_).
  bool kinematicPlaced_ = false;
  glm::vec3 placedPosition_{0.0f};
  glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  int builtLayer_ = 0;
};

}  // namespace engine
