#include "engine/render/TrailRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

void TrailRenderer::Step(float now) {
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  if (!emitting) return;
  const glm::vec3 p = transform()->position();
  // Measured from the last laid point, so slow movement still lays points; the ribbon's head is
  // drawn at the object itself.
  if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::LateUpdate() { Step(Engine::Get().time().time); }

void TrailRenderer::OnEnable() {
  // A trail that was off starts afresh instead of joining its old tail with a long segment.
  points_.clear();
  Renderer::Get().Track(this);
}

void TrailRenderer::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine
