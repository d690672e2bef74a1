#pragma once
// Spins a prop about its own axes.
#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>

namespace brevo {

class BrevoItemRotate : public engine::Component {
 public:
  glm::vec3 RotateSpeed{0.0f, 40.0f, 0.0f};  // degrees per second

  void Update() override { transform()->Rotate(RotateSpeed * engine::Time::deltaTime(), engine::Space::Self); }
};

}  // namespace brevo
