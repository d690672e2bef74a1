#pragma once
// Follows a target on all three axes at the offset it had when the follow started.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <glm/glm.hpp>

namespace brevo {

class BrevoPlayerFlow : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  glm::vec3 offset{0.0f};
  bool flowed = false;

  void StartFlow();
  void StopFlow() { flowed = false; }
  void LateUpdate() override;
};

}  // namespace brevo
