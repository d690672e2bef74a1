#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PairFilter.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <algorithm>

namespace engine {
namespace {

// Bullet's world, with the kinematic velocities of objects that stood still left as they are.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar timeStep) override {
    // The derived velocity is a function of the step too.
    const bool sameStep = timeStep == lastStep_;
    lastStep_ = timeStep;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      const int left = body->getUserIndex2();
      if (left == 0 && sameStep) continue;
      body->saveKinematicState(timeStep);
      if (left > 0) body->setUserIndex2(left - 1);
    }
  }

 private:
  btScalar lastStep_ = 0;
};

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<PairFilter>(layers_)) {
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static objects never move without first becoming kinematic (and so active): only active
  // objects need their bounds refreshed each step.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(btVector3(0, 0, 0));  // each body gets its own gravity, see Rigidbody::PreStep
  layersSeen_ = layers_.revision();
  Engine::Get().AddSystem(Stage::FixedStep, this);
  Engine::Get().AddSystem(Stage::EndOfFrame, this);
}

PhysicsWorld::~PhysicsWorld() {
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
  // Components are gone by now (services outlive every scene object); anything still in the world
  // belongs to nobody.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
  }
  graveyard_.clear();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Get().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Run(Stage stage, float dt) {
  if (stage == Stage::FixedStep) {
    Step(dt);
  } else if (stage == Stage::EndOfFrame) {
    graveyard_.clear();  // what the end-of-frame destroy queue took out of the world
  }
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0.0f) return;
  ++stepCount_;
  stepTime_ = dt;
  Prepare();
  if (stepProbe_) stepProbe_(true);
  world_->stepSimulation(dt, 0);  // 0 sub-steps: exactly one step of dt
  if (stepProbe_) stepProbe_(false);
  WriteBack();
  GatherContacts();
  Dispatch(contacts_.Finish());
  graveyard_.clear();
}

void PhysicsWorld::Prepare() {
  if (layers_.revision() != layersSeen_) {
    layersSeen_ = layers_.revision();
    RefreshAllPairs();
  }
  // Colliders first, so that bodies rebuild their shape once with every child in place.
  toSync_.clear();
  for (Collider* c : colliders_) {
    if (!Untouched(*c) && c->Prepare(*this)) toSync_.push_back(c);
  }
  for (Rigidbody* rb : bodies_) rb->PreStep(*this);
  for (Collider* c : toSync_) c->SyncPlacement(*this);
}

bool PhysicsWorld::Untouched(const Collider& c) {
  // The tests of Collider::Prepare and of what it returns, made here without a call for the many
  // colliders that stand still and whose settings have not changed. Anything else takes the long
  // way, whose answer is the same.
  if (c.dirty_) return false;
  const GameObject* go = c.gameObject();
  if (go->parentObject() != c.builtParent_) return false;
  const std::uint64_t revision = go->transform()->revision();
  if (revision != c.scaleSeen_ || c.inCompound_) return false;
  return !c.object_ || (go->layer() == c.builtLayer_ && revision == c.placementSeen_);
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) rb->PostStep();
}

namespace {

glm::vec3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return glm::vec3(0.0f);
  return bullet::ToGlm(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

bool IsDynamic(const Rigidbody* rb) { return rb && !rb->isKinematic(); }

}  // namespace

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object || !object->getUserPointer()) return nullptr;
  if (object->getUserIndex() == bullet::KIND_COLLIDER) {
    return static_cast<Collider*>(object->getUserPointer());
  }
  if (object->getUserIndex() == bullet::KIND_BODY) {
    return static_cast<Rigidbody*>(object->getUserPointer())->ChildCollider(childIndex);
  }
  return nullptr;
}

void PhysicsWorld::GatherContacts() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > CONTACT_DISTANCE) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const Rigidbody* r0 = c0->attachedRigidbody();
      const Rigidbody* r1 = c1->attachedRigidbody();
      if (r0 && r0 == r1) continue;
      ContactPair pair;
      pair.trigger = c0->isTrigger() || c1->isTrigger();
      // Only a body the simulation moves collides; kinematic and static parts merely overlap.
      if (!pair.trigger && !IsDynamic(r0) && !IsDynamic(r1)) continue;
      if (contacts_.Recorded(c0->instanceId(), c1->instanceId(), pair.trigger)) continue;
      const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
      pair.a = c0;
      pair.b = c1;
      pair.idA = c0->instanceId();
      pair.idB = c1->instanceId();
      pair.point = bullet::ToGlm(point);
      pair.normal = bullet::ToGlm(pt.m_normalWorldOnB);
      pair.velocityA = r0 ? r0->VelocityAt(pair.point) : PointVelocity(o0, point);
      pair.velocityB = r1 ? r1->VelocityAt(pair.point) : PointVelocity(o1, point);
      contacts_.Record(std::move(pair));
    }
  }
}

void PhysicsWorld::Dispatch(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) contacts_.Deliver(e);
}

void PhysicsWorld::RefreshAllPairs() {
  // Re-adding drops every cached pair, so the broadphase asks the filter again.
  std::vector<btRigidBody*> objects;
  for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
    if (btRigidBody* b = btRigidBody::upcast(world_->getCollisionObjectArray()[i])) objects.push_back(b);
  }
  for (btRigidBody* b : objects) {
    RemoveObject(b);
    AddObject(b);
  }
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->dirty_ = true;
  colliders_.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (!c->registered_) return;
  c->registered_ = false;
  std::erase(colliders_, c);
  c->Unplace(*this);
  const std::uint64_t id = c->instanceId();
  for (const ContactTracker::Ended& end : contacts_.Forget(id)) {
    const bool toSurvivorA = end.pair.idA != id;
    // Left from inside an earlier notice of the step that the pair began in: the survivor still
    // hears that they touched before it hears that they no longer do.
    if (end.enterDue) ContactTracker::DeliverTo(ContactPhase::Enter, end.pair, toSurvivorA);
    ContactTracker::DeliverTo(ContactPhase::Exit, end.pair, toSurvivorA);
  }
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->registered_) return;
  rb->registered_ = true;
  rb->rebuild_ = true;
  bodies_.push_back(rb);
  // Colliders below the body now belong to it.
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
    if (c->registered_) c->dirty_ = true;
  }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  if (!rb->registered_) return;
  rb->registered_ = false;
  std::erase(bodies_, rb);
  rb->Unplace(*this);
  for (Collider* c : colliders_) {
    if (c->attachedRigidbody() == rb) c->dirty_ = true;
  }
}

void PhysicsWorld::AddObject(btRigidBody* object) {
  if (!object->isInWorld()) world_->addRigidBody(object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveObject(btRigidBody* object) {
  if (object->isInWorld()) world_->removeRigidBody(object);
}

void PhysicsWorld::Bury(std::shared_ptr<void> garbage) {
  if (garbage) graveyard_.push_back(std::move(garbage));
}

}  // namespace engine
