#pragma once
// The simulation: one Bullet world per engine, stepped once per fixed step (1/50 s, at most five a
// frame, as the engine schedules them). Each step:
//   1. bring Bullet up to date: shapes whose settings or scale changed, colliders that gained or lost
//      a body, objects that game code moved (teleports, kinematic movers, moved static colliders),
//      layer changes, gravity, forces;
//   2. advance exactly one step;
//   3. write the placement of bodies the simulation moved back to their transforms;
//   4. compare the touching collider pairs with the previous step and raise enter / stay / exit.
// Notices are raised from a list of handles, never from Bullet's own data, so handlers may destroy
// anything; Bullet objects that leave the world are freed only after the notices of the step.
#include "engine/core/Engine.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/LayerTable.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class PairFilter;
class Rigidbody;

class PhysicsWorld final : public EngineService, public FrameSystem {
 public:
  static constexpr glm::vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};
  // Contact points farther apart than this do not count as touching.
  static constexpr float CONTACT_DISTANCE = 0.01f;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, made on first use.
  static PhysicsWorld& Get();
  // The current engine's world if it has one (teardown paths must not make one).
  static PhysicsWorld* Find();

  void Run(Stage stage, float dt) override;
  // One fixed step of dt seconds; the engine calls it through Run.
  void Step(float dt);

  const glm::vec3& gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g) { gravity_ = g; }
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }
  std::int64_t stepCount() const { return stepCount_; }
  std::size_t contactPairCount() const { return contacts_.pairCount(); }
  // Called just before (true) and after (false) Bullet advances a step, for whoever measures what
  // the step costs; the world itself never looks at a clock.
  void SetStepProbe(std::function<void(bool before)> probe) { stepProbe_ = std::move(probe); }

  // Components register themselves while active.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);

  // Bullet objects in and out of the world; removed objects must still be alive until the end of
  // the step, so they go to Bury.
  void AddObject(btRigidBody* object);
  void RemoveObject(btRigidBody* object);
  void Bury(std::shared_ptr<void> garbage);
  // The time of the step being prepared (for drag).
  float stepTime() const { return stepTime_; }

 private:
  void Prepare();
  // A collider whose preparation for this step has nothing to do, told cheaply.
  static bool Untouched(const Collider& c);
  void WriteBack();
  void GatherContacts();
  void Dispatch(const std::vector<ContactEvent>& events);
  void RefreshAllPairs();
  // The collider behind a contact: an object's own, or the compound child of a body.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;

  LayerTable layers_;
  std::uint32_t layersSeen_ = 0;
  ContactTracker contacts_;
  glm::vec3 gravity_ = DEFAULT_GRAVITY;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> toSync_;  // colliders whose placement may have changed, kept between steps
  std::vector<std::shared_ptr<void>> graveyard_;
  std::int64_t stepCount_ = 0;
  float stepTime_ = 0.02f;
  std::function<void(bool)> stepProbe_;
};

}  // namespace engine
