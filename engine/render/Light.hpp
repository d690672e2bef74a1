#pragma once
// A directional light with the scene's ambient light. The light shines along its transform's
// forward axis. The first active light lights the scene; without one, a soft default light from
// above and in front is used so that a scene without a light still reads.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.4f, 0.4f, 0.45f};

  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
