#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // Teardown raises OnDisable first; this only matters for a collider freed some other way.
  if (registered_) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
  }
}

void Collider::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  dirty_ = true;
}

void Collider::SetCenter(const glm::vec3& c) {
  if (center_ == c) return;
  center_ = c;
  dirty_ = true;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

Rigidbody* Collider::FindBody() const {
  for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
    for (Rigidbody* rb : g->GetComponents<Rigidbody>()) {
      if (rb->registered_) return rb;
    }
  }
  return nullptr;
}

void Collider::WorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform* t = gameObject()->transform();
  rotation = t->rotation();
  position = t->position() + rotation * (center_ * t->lossyScale());
}

void Collider::PoseInBody(glm::vec3& position, glm::quat& rotation) const {
  glm::vec3 p;
  glm::quat q;
  WorldPose(p, q);
  const Transform* bt = body_->transform();
  const glm::quat inv = glm::inverse(bt->rotation());
  position = inv * (p - bt->position());
  rotation = glm::normalize(inv * q);
}

bool Collider::NeedsRebuild() {
  if (dirty_) return true;
  const GameObject* go = gameObject();
  if (go->parentObject() != builtParent_) return true;
  const Transform* t = go->transform();
  if (t->revision() == scaleSeen_) return false;
  if (t->lossyScale() != builtScale_) return true;
  scaleSeen_ = t->revision();
  return false;
}

bool Collider::Prepare(PhysicsWorld& world) {
  if (NeedsRebuild()) {
    Unplace(world);
    Place(world);
    dirty_ = false;
  }
  // What SyncPlacement looks at first; nothing the rest of the preparation does changes it.
  const GameObject* go = gameObject();
  if (inCompound_) {
    const Rigidbody* rb = body_.Get();
    return rb && rb->gameObject() != go && go->transform()->revision() != placementSeen_;
  }
  return object_ && (go->layer() != builtLayer_ || go->transform()->revision() != placementSeen_);
}

void Collider::Place(PhysicsWorld& world) {
  ShapeContext context;
  context.scale = transform()->lossyScale();
  scaleSeen_ = transform()->revision();
  placementSeen_ = UNSEEN;
  builtScale_ = context.scale;
  builtParent_ = gameObject()->parentObject();
  builtLayer_ = gameObject()->layer();
  Rigidbody* rb = FindBody();
  body_ = rb;
  context.dynamic = rb && !rb->isKinematic() && !isTrigger_;
  shape_ = CreateShape(context);
  if (!shape_) return;
  shape_->setUserPointer(this);
  if (rb && !isTrigger_) {
    PoseInBody(bodyPosition_, bodyRotation_);
    rb->AddChild(this);
    inCompound_ = true;
    return;
  }
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape_.get());
  object_ = std::make_unique<btRigidBody>(info);
  object_->setUserPointer(this);
  object_->setUserIndex(bullet::KIND_COLLIDER);
  if (isTrigger_) object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // A trigger riding on a body follows it every step, as a kinematic object.
  moving_ = rb != nullptr;
  if (moving_) {
    object_->setCollisionFlags((object_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    object_->forceActivationState(DISABLE_DEACTIVATION);
  }
  WorldPose(placedPosition_, placedRotation_);
  object_->setWorldTransform(bullet::Pose(placedPosition_, placedRotation_));
  object_->setInterpolationWorldTransform(object_->getWorldTransform());
  bullet::KinematicMoved(*object_);
  world.AddObject(object_.get());
}

void Collider::Unplace(PhysicsWorld& world) {
  if (inCompound_) {
    if (Rigidbody* rb = body_.Get()) rb->RemoveChild(this);
    inCompound_ = false;
  }
  if (object_) {
    world.RemoveObject(object_.get());
    world.Bury(std::shared_ptr<btRigidBody>(std::move(object_)));
  }
  if (shape_) world.Bury(std::shared_ptr<btCollisionShape>(std::move(shape_)));
  moving_ = false;
}

void Collider::SyncPlacement(PhysicsWorld& world) {
  if (inCompound_) {
    Rigidbody* rb = body_.Get();
    if (!rb || rb->gameObject() == gameObject()) return;
    // A collider on a child object keeps its place on the body when the child moves locally. The
    // body is an ancestor, so a move of either changes this object's revision.
    const Transform* t = gameObject()->transform();
    if (t->revision() == placementSeen_) return;
    glm::vec3 p;
    glm::quat q;
    PoseInBody(p, q);
    placementSeen_ = t->revision();
    if (p != bodyPosition_ || q != bodyRotation_) {
      bodyPosition_ = p;
      bodyRotation_ = q;
      rb->AddChild(this);  // replaces the child's placement
    }
    return;
  }
  if (!object_) return;
  const GameObject* go = gameObject();
  if (go->layer() != builtLayer_) {
    builtLayer_ = go->layer();
    world.RemoveObject(object_.get());
    world.AddObject(object_.get());
  }
  const Transform* t = go->transform();
  if (t->revision() == placementSeen_) return;
  glm::vec3 p;
  glm::quat q;
  WorldPose(p, q);
  placementSeen_ = t->revision();
  if (p == placedPosition_ && q == placedRotation_) return;
  if (!moving_) {
    // Moved by its transform: from now on a kinematic mover, whose motion Bullet turns into a
    // velocity that pushes bodies out of its way.
    world.RemoveObject(object_.get());
    object_->setCollisionFlags((object_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    object_->forceActivationState(DISABLE_DEACTIVATION);
    world.AddObject(object_.get());
    moving_ = true;
  }
  placedPosition_ = p;
  placedRotation_ = q;
  object_->setWorldTransform(bullet::Pose(p, q));
  bullet::KinematicMoved(*object_);
}

}  // namespace engine
