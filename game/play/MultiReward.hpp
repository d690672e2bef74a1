#pragma once
// A multiplier step of a level's end: touching it sets the run's reward multiplier.
#include "engine/core/Component.hpp"

#include <cstdint>

namespace brevo {

class MultiReward : public engine::Component {
 public:
  std::int32_t multiIndex = 0;

  void Init(std::int32_t index) { multiIndex = index; }
};

}  // namespace brevo
