#include "engine/render/TrailRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailPath.hpp"

namespace engine {

void TrailRenderer::Step(float now) {
  StepTrail(points_, transform()->position(), now, time, minVertexDistance, emitting);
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
