#pragma once
// Settings of a ring of gold in level templates; nothing in the game reads them.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace brevo {

class BrevoGoldRotate : public engine::Component {
 public:
  float distance = 3.0f;
  bool collected = false;
  glm::vec3 RotateSpeed{0.0f, 40.0f, 0.0f};
  std::int32_t count = 8;
};

}  // namespace brevo
