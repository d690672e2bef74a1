#pragma once
// The result shown at the end of a run. For now it only records the outcome and moves on to the
// next game scene; the full view with its claims and offers replaces this body.
#include "engine/core/Component.hpp"

#include <cstdint>
#include <functional>

namespace brevo {

class BrevoResultComponent : public engine::Component {
 public:
  using CloseAction = std::function<void(bool)>;

  static void CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                           CloseAction c);
};

}  // namespace brevo
