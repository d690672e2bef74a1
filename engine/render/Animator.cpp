#include "engine/render/Animator.hpp"

#include <algorithm>

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  if (!IsTriggerSet(name)) pending_.push_back(name);
  history_.push_back(name);
  if (onTrigger) onTrigger(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = std::find(pending_.begin(), pending_.end(), name);
  if (it == pending_.end()) return false;
  pending_.erase(it);
  return true;
}

}  // namespace engine
