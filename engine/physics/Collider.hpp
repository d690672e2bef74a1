#pragma once
// Base of the collider components. A collider moves with the nearest enabled Rigidbody on its
// object or a parent (its attached body); without one it is static, and becomes a kinematic mover
// the first time its transform is moved. Triggers report overlaps and push nothing.
//
// Shapes take the object's world scale. Settings may change at any time; the physics world rebuilds
// what changed before its next step.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// What a shape is built for.
struct ShapeContext {
  glm::vec3 scale{1.0f};  // the object's world scale
  bool dynamic = false;   // part of a body that the simulation moves
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  // Offset of the shape in the object's own space (scaled with it).
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& c);

  Rigidbody* attachedRigidbody() const { return body_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape, centred on the collider's origin (center is applied outside), or nullptr when there
  // is nothing usable (the subclass logs why).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const ShapeContext& context) = 0;
  // Subclasses call this when a setting of the shape changed.
  void MarkDirty() { dirty_ = true; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  // Work of the physics world before each step. Prepare tells whether SyncPlacement may have
  // anything to do this step: most colliders stand still, and their second visit is skipped.
  bool Prepare(PhysicsWorld& world);
  void SyncPlacement(PhysicsWorld& world);
  void Unplace(PhysicsWorld& world);
  void Place(PhysicsWorld& world);
  Rigidbody* FindBody() const;
  // Pose of the shape relative to the attached body's object (compound children).
  void PoseInBody(glm::vec3& position, glm::quat& rotation) const;
  void WorldPose(glm::vec3& position, glm::quat& rotation) const;
  bool NeedsRebuild();

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};

  bool registered_ = false;
  bool dirty_ = true;
  Handle<Rigidbody> body_;
  bool inCompound_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  // Own collision object: static and kinematic colliders, and triggers that ride on a body.
  std::unique_ptr<btRigidBody> object_;
  bool moving_ = false;  // the own object was moved since it was made, so it is kinematic
  glm::vec3 builtScale_{1.0f};
  const void* builtParent_ = nullptr;
  int builtLayer_ = 0;
  glm::vec3 placedPosition_{0.0f};
  glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The transform's revision when its scale and its placement were last compared: most colliders
  // never move, and their placement is then not read again each step.
  static constexpr std::uint64_t UNSEEN = ~std::uint64_t{0};
  std::uint64_t scaleSeen_ = UNSEEN;
  std::uint64_t placementSeen_ = UNSEEN;
  // Pose in the attached body's object frame, when a child of its compound shape.
  glm::vec3 bodyPosition_{0.0f};
  glm::quat bodyRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
