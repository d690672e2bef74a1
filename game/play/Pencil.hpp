#pragma once
// The blade's contact router for pickups, the finish, danger zones, obstacles, gold, chest keys
// and the multiplier steps at the end of a level.
#include "engine/core/Component.hpp"

namespace brevo {

class Pencil : public engine::Component {
 public:
  // The step with this many reward-count upgrades plus this value is the last one reachable.
  static constexpr int TOP_STEP_BASE = 10;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};

}  // namespace brevo
