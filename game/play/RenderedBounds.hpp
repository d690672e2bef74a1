#pragma once
// The drawn bounds of an object for the props that move within limits.
#include "engine/core/GameObject.hpp"
#include "engine/geometry/Bounds.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace brevo {

// The object's own renderer, else the first one below it; an empty box at its position otherwise.
inline engine::Bounds RenderedBounds(const engine::GameObject* go) {
  const engine::MeshRenderer* renderer = go->GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = go->GetComponentInChildren<engine::MeshRenderer>(true);
  if (renderer) return renderer->bounds();
  return {go->transform()->position(), glm::vec3(0.0f)};
}

}  // namespace brevo
