#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <cmath>

namespace engine {

using bullet::Offset;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()), empty_(std::make_unique<btEmptyShape>()) {}

Rigidbody::~Rigidbody() {
  if (registered_) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
  }
}

void Rigidbody::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("Rigidbody {}: mass {} must be a positive number; keeping {}", ToString(), mass, mass_);
    return;
  }
  mass_ = mass;
  rebuild_ = true;
}

void Rigidbody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  rebuild_ = true;
  // What a part may be made of depends on it (a moving body carries no triangle meshes).
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    static_cast<Collider*>(compound_->getChildShape(i)->getUserPointer())->dirty_ = true;
  }
}

void Rigidbody::SetDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    Log::Error("Rigidbody {}: drag {} must not be negative; keeping {}", ToString(), drag, drag_);
    return;
  }
  drag_ = drag;
  rebuild_ = true;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    Log::Error("Rigidbody {}: angular drag {} must not be negative; keeping {}", ToString(), drag, angularDrag_);
    return;
  }
  angularDrag_ = drag;
  rebuild_ = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(c) &
                                                   static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
  rebuild_ = true;
}

void Rigidbody::SetFreezeRotation(bool on) {
  const auto bits = static_cast<std::uint32_t>(constraints_);
  const auto rot = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints>(on ? bits | rot : bits & ~rot));
}

glm::vec3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(ToBt(v));
    bullet::KinematicMoved(*body_);  // a kinematic body's velocity is Bullet's to derive again
  }
}

glm::vec3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (body_) {
    body_->setAngularVelocity(ToBt(w));
    bullet::KinematicMoved(*body_);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: SetVelocity(velocity() + force / mass_); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
  }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (isKinematic_) {
    movePosition_ = position;
  } else {
    transform()->SetPosition(position);
  }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (isKinematic_) {
    moveRotation_ = glm::normalize(rotation);
  } else {
    transform()->SetRotation(rotation);
  }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return ToGlm(body_->getCenterOfMassPosition());
  return transform()->position() + transform()->rotation() * centerOfMass_;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

// --- children ------------------------------------------------------------------------------------

void Rigidbody::AddChild(Collider* c) {
  const btTransform local = Offset(-centerOfMass_) * Pose(c->bodyPosition_, c->bodyRotation_);
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    if (compound_->getChildShape(i) == c->shape_.get()) {
      compound_->updateChildTransform(i, local, true);
      return;
    }
  }
  compound_->addChildShape(local, c->shape_.get());
  rebuild_ = true;
}

void Rigidbody::RemoveChild(Collider* c) {
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    if (compound_->getChildShape(i) == c->shape_.get()) {
      compound_->removeChildShapeByIndex(i);
      rebuild_ = true;
      return;
    }
  }
}

Collider* Rigidbody::ChildCollider(int index) const {
  const int n = compound_->getNumChildShapes();
  if (n == 0) return nullptr;
  if (index < 0 || index >= n) index = 0;
  return static_cast<Collider*>(compound_->getChildShape(index)->getUserPointer());
}

glm::vec3 Rigidbody::ComputeCenterOfMass() const {
  // Weighted by the volume of each part's bounds: near enough for the shapes a game body is made of.
  btVector3 sum(0, 0, 0);
  btScalar total = 0;
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    const auto* c = static_cast<const Collider*>(compound_->getChildShape(i)->getUserPointer());
    btVector3 lo, hi;
    compound_->getChildShape(i)->getAabb(Pose(c->bodyPosition_, c->bodyRotation_), lo, hi);
    const btVector3 size = hi - lo;
    const btScalar volume = std::max<btScalar>(size.x() * size.y() * size.z(), btScalar(1e-9));
    sum += (lo + hi) * btScalar(0.5) * volume;
    total += volume;
  }
  return total > 0 ? ToGlm(sum / total) : glm::vec3(0.0f);
}

// --- stepping ------------------------------------------------------------------------------------

void Rigidbody::ObjectPose(glm::vec3& position, glm::quat& rotation) const {
  const btTransform t = body_->getWorldTransform() * Offset(-centerOfMass_);
  position = ToGlm(t.getOrigin());
  rotation = ToGlm(t.getRotation());
}

void Rigidbody::SetBodyPose(const glm::vec3& position, const glm::quat& rotation, bool teleport) {
  const btTransform t = Pose(position, rotation) * Offset(centerOfMass_);
  bullet::KinematicMoved(*body_);
  if (teleport) {
    body_->setCenterOfMassTransform(t);
  } else {
    // Kinematic: Bullet derives the body's velocity from the move, which is what pushes.
    body_->setWorldTransform(t);
  }
}

void Rigidbody::Rebuild(PhysicsWorld& world, const glm::vec3& position, const glm::quat& rotation) {
  if (!body_) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, empty_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(bullet::KIND_BODY);
    body_->setLinearVelocity(ToBt(velocity_));
    body_->setAngularVelocity(ToBt(angularVelocity_));
  } else {
    world.RemoveObject(body_.get());
  }
  centerOfMass_ = ComputeCenterOfMass();
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    const auto* c = static_cast<const Collider*>(compound_->getChildShape(i)->getUserPointer());
    compound_->updateChildTransform(i, Offset(-centerOfMass_) * Pose(c->bodyPosition_, c->bodyRotation_), false);
  }
  compound_->recalculateLocalAabb();
  const bool hasShape = compound_->getNumChildShapes() > 0;
  body_->setCollisionShape(hasShape ? static_cast<btCollisionShape*>(compound_.get()) : empty_.get());

  const btScalar m = isKinematic_ ? btScalar(0) : btScalar(mass_);
  btVector3 inertia(0, 0, 0);
  if (m > 0) {
    if (hasShape) {
      compound_->calculateLocalInertia(m, inertia);
    } else {
      inertia.setValue(m * btScalar(0.1), m * btScalar(0.1), m * btScalar(0.1));  // a ball of radius 0.5
    }
  }
  body_->setMassProps(m, inertia);
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bodies never sleep: the level turns under resting pieces at bends, and there are few bodies.
  body_->forceActivationState(DISABLE_DEACTIVATION);
  body_->updateInertiaTensor();

  auto axis = [this](RigidbodyConstraints f) { return HasAll(constraints_, f) ? btScalar(0) : btScalar(1); };
  body_->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                                   axis(RigidbodyConstraints::FreezePositionZ)));
  body_->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                                    axis(RigidbodyConstraints::FreezeRotationZ)));
  ApplyDamping();
  SetBodyPose(position, rotation, true);
  builtLayer_ = gameObject()->layer();
  world.AddObject(body_.get());
  rebuild_ = false;
  kinematicPlaced_ = false;
}

void Rigidbody::ApplyDamping() {
  // Drag takes v / (1 + drag * dt) off each step; Bullet scales by (1 - damping)^dt.
  const float dt = Engine::Get().time().fixedDeltaTime;
  auto damping = [dt](float drag) {
    if (drag <= 0.0f || dt <= 0.0f) return btScalar(0);
    return btScalar(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt));
  };
  body_->setDamping(damping(drag_), damping(angularDrag_));
}

void Rigidbody::ApplyConstraints() {
  // The factors stop the solver; velocities set by game code on a frozen axis are cut here.
  const btVector3 lf = body_->getLinearFactor();
  const btVector3 af = body_->getAngularFactor();
  body_->setLinearVelocity(body_->getLinearVelocity() * lf);
  body_->setAngularVelocity(body_->getAngularVelocity() * af);
}

void Rigidbody::ApplyPendingForces() {
  if (!isKinematic_ && pendingForce_ != glm::vec3(0.0f)) body_->applyCentralForce(ToBt(pendingForce_));
  pendingForce_ = glm::vec3(0.0f);
}

void Rigidbody::PreStep(PhysicsWorld& world) {
  const Transform* t = gameObject()->transform();
  // An unchanged revision means the placement synced last is still the object's.
  const bool unchanged = body_ && t->revision() == syncedRevision_;
  const glm::vec3 p = unchanged ? syncedPosition_ : t->position();
  const glm::quat q = unchanged ? syncedRotation_ : t->rotation();
  const bool fresh = !body_;
  const bool moved = fresh || p != syncedPosition_ || q != syncedRotation_;
  if (fresh || rebuild_) {
    glm::vec3 op = p;
    glm::quat oq = q;
    if (!moved) ObjectPose(op, oq);
    Rebuild(world, op, oq);
  } else if (moved && !isKinematic_) {
    SetBodyPose(p, q, true);  // game code placed the object: a teleport, velocity kept
  }
  if (isKinematic_) {
    // Most kinematic props never move: their placement is pushed (and a velocity derived) only
    // when it changes.
    const glm::vec3 tp = movePosition_.value_or(p);
    const glm::quat tq = moveRotation_.value_or(q);
    if (!kinematicPlaced_ || tp != placedPosition_ || tq != placedRotation_) {
      SetBodyPose(tp, tq, false);
      placedPosition_ = tp;
      placedRotation_ = tq;
      kinematicPlaced_ = true;
    }
  }
  syncedPosition_ = p;
  syncedRotation_ = q;
  syncedRevision_ = t->revision();
  if (gameObject()->layer() != builtLayer_) {
    builtLayer_ = gameObject()->layer();
    world.RemoveObject(body_.get());
    world.AddObject(body_.get());
  }
  const bool falls = useGravity_ && !isKinematic_;
  body_->setGravity(falls ? ToBt(world.gravity()) : btVector3(0, 0, 0));
  if (!isKinematic_) ApplyConstraints();
  ApplyPendingForces();
  stepVelocity_ = ToGlm(body_->getLinearVelocity());
  stepAngularVelocity_ = ToGlm(body_->getAngularVelocity());
}

void Rigidbody::PostStep() {
  if (!body_ || !body_->isInWorld()) return;
  const bool moveTarget = movePosition_ || moveRotation_;
  if (isKinematic_ && !moveTarget) return;  // its transform leads
  glm::vec3 p;
  glm::quat q;
  ObjectPose(p, q);
  Transform* t = gameObject()->transform();
  t->SetPosition(p);
  t->SetRotation(q);
  // What the transform reports back, so that the next step sees no move unless game code made one.
  syncedPosition_ = t->position();
  syncedRotation_ = t->rotation();
  syncedRevision_ = t->revision();
  movePosition_.reset();
  moveRotation_.reset();
}

void Rigidbody::Unplace(PhysicsWorld& world) {
  for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i) {
    auto* c = static_cast<Collider*>(compound_->getChildShape(i)->getUserPointer());
    c->inCompound_ = false;
    c->body_.Reset();
    c->dirty_ = true;
    compound_->removeChildShapeByIndex(i);
  }
  if (body_) {
    velocity_ = ToGlm(body_->getLinearVelocity());
    angularVelocity_ = ToGlm(body_->getAngularVelocity());
    world.RemoveObject(body_.get());
    body_->setCollisionShape(empty_.get());
    world.Bury(std::shared_ptr<btRigidBody>(std::move(body_)));
  }
  rebuild_ = true;
}

glm::vec3 Rigidbody::VelocityAt(const glm::vec3& worldPoint) const {
  if (!body_) return velocity_;
  if (isKinematic_) {
    // A kinematic body's velocity comes from its move during the step.
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
  }
  return stepVelocity_ + glm::cross(stepAngularVelocity_, worldPoint - worldCenterOfMass());
}

}  // namespace engine
