#pragma once
// A gravity of the body's own instead of the world's, scaled per body.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Rigidbody;
}

namespace brevo {

class CustomGravity : public engine::Component {
 public:
  inline static float globalGravity = -9.81f;

  float gravityScale = 1.0f;
  engine::Handle<engine::Rigidbody> rb;

  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace brevo
