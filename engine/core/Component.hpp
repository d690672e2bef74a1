#pragma once
// A behaviour attached to a scene object. The engine raises its lifecycle notices:
//   Awake       when created on an active object (or when the object first becomes active)
//   OnEnable    whenever it becomes active and enabled
//   Start       once, before its first Update
//   FixedUpdate every physics step; Update every frame; LateUpdate after routines and tweens
//   OnDisable   whenever it stops being active and enabled
//   OnDestroy   when destroyed (only if Awake ran)
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit from the platform
//   OnCollision* / OnTrigger* from physics, with the other object
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // True from the start of its destruction (OnDestroy is raised then) until it is freed.
  bool isTearingDown() const { return destroying_; }

  std::string ToString() const override;
  // The registered type name when known (object templates), else the C++ type name.
  virtual std::string TypeName() const;

  // Timed routines owned by this component: they stop when it is destroyed or its object is
  // deactivated. The first step runs at once, up to the routine's first wait.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  // Calls fn after `seconds` of game time (scaled), as a routine of this component.
  RoutineId Invoke(std::function<void()> fn, float seconds);

  // Lifecycle notices.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine only keeps calling per-frame hooks that a class overrides: the base versions mark
  // themselves unused on their first call. Overrides must not call them.
  virtual void FixedUpdate() { unusedHooks_ |= HOOK_FIXED; }
  virtual void Update() { unusedHooks_ |= HOOK_UPDATE; }
  virtual void LateUpdate() { unusedHooks_ |= HOOK_LATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Contact notices work the same way (overrides must not call the base versions): the physics
  // stops snapshotting and calling a component for a notice its class does not hear.
  virtual void OnCollisionEnter(const Collision&) { unusedHooks_ |= HOOK_COLLISION_ENTER; }
  virtual void OnCollisionStay(const Collision&) { unusedHooks_ |= HOOK_COLLISION_STAY; }
  virtual void OnCollisionExit(const Collision&) { unusedHooks_ |= HOOK_COLLISION_EXIT; }
  virtual void OnTriggerEnter(Collider*) { unusedHooks_ |= HOOK_TRIGGER_ENTER; }
  virtual void OnTriggerStay(Collider*) { unusedHooks_ |= HOOK_TRIGGER_STAY; }
  virtual void OnTriggerExit(Collider*) { unusedHooks_ |= HOOK_TRIGGER_EXIT; }
  static constexpr unsigned HOOK_COLLISION_ENTER = 8, HOOK_COLLISION_STAY = 16, HOOK_COLLISION_EXIT = 32;
  static constexpr unsigned HOOK_TRIGGER_ENTER = 64, HOOK_TRIGGER_STAY = 128, HOOK_TRIGGER_EXIT = 256;
  // Whether the component may still hear a notice (the bit of its hook is not marked unused).
  bool MayHear(unsigned hookBit) const { return (unusedHooks_ & hookBit) == 0; }

 private:
  friend class GameObject;
  friend class Engine;
  void SetActiveState(bool nowActive);  // raises OnEnable/OnDisable on a change

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeNotified_ = false;  // OnEnable raised and no OnDisable since
  bool destroying_ = false;
  bool objectActive_ = false;  // mirror of gameObject()->activeInHierarchy() for the frame loops
  static constexpr unsigned HOOK_FIXED = 1, HOOK_UPDATE = 2, HOOK_LATE = 4;
  unsigned unusedHooks_ = 0;
  // When the component was made, among all: the frame lists keep this order, whenever it starts.
  std::uint64_t order_ = 0;
  // Index in each of the engine's lists: all components, then the fixed, frame and late lists.
  std::size_t slot_[4] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                          static_cast<std::size_t>(-1)};
};

}  // namespace engine
