#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject_ || !awoken_ || destroying_) return;
  const bool nowActive = on && gameObject_->activeInHierarchy();
  SetActiveState(nowActive);
  if (nowActive && !started_) Engine::Get().QueueStart(this);
}

void Component::SetActiveState(bool nowActive) {
  if (nowActive && !activeNotified_) {
    activeNotified_ = true;
    OnEnable();
  } else if (!nowActive && activeNotified_) {
    activeNotified_ = false;
    OnDisable();
  }
}

std::string Component::TypeName() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Component::ToString() const {
  return (gameObject_ ? gameObject_->name() : std::string("?")) + " (" + TypeName() + ")";
}

RoutineId Component::StartCoroutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

namespace {
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds(seconds);
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
