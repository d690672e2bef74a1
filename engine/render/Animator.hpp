#pragma once
// A named-trigger animator: game code fires triggers ("Open", "Hit") and whatever plays the
// animation listens. Triggers are remembered until consumed, as a state machine would, and every
// one is also kept in a history that tests read.
#include "engine/core/Component.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(const std::string& name) const;
  // Consumes a set trigger: true once per SetTrigger.
  bool ConsumeTrigger(const std::string& name);
  const std::vector<std::string>& history() const { return history_; }

  // Called with each trigger as it is set.
  std::function<void(const std::string&)> onTrigger;
  // Free-form speed that animation code may honour.
  float speed = 1.0f;

 private:
  std::vector<std::string> pending_;
  std::vector<std::string> history_;
};

}  // namespace engine
