#pragma once
// Follows a target at the offset it had when the follow started, keeping one axis where it was
// (the camera and the background keep their x while the blade swerves).
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

#include <glm/glm.hpp>

namespace brevo {

class BrevoCameraFlow : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  glm::vec3 offset{0.0f};
  glm::vec3 startPosition{0.0f};
  glm::vec3 lockPosition{1.0f, 0.0f, 0.0f};
  bool flowed = false;

  void StartFlow(const glm::vec3& lockP);
  void StopFlow() { flowed = false; }
  void LateUpdate() override;
};

}  // namespace brevo
