#include "engine/render/Light.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

glm::vec3 Light::direction() const { return glm::normalize(transform()->forward()); }

void Light::OnEnable() { Renderer::Get().Track(this); }
void Light::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine
