#pragma once
// A prop that swings left and right within ±xLimit, whatever the run's step.
#include "engine/core/Component.hpp"
#include "engine/geometry/Bounds.hpp"

namespace brevo {

class PencilMoveLeftRight : public engine::Component {
 public:
  float xLimit = 1.0f;
  float moveSpeed = 2.0f;
  engine::Bounds bounds;

  void Start() override;
  void Update() override;
};

}  // namespace brevo
