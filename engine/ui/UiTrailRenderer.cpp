#include "engine/ui/UiTrailRenderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/TrailPath.hpp"
#include "engine/ui/Canvas.hpp"

#include <cmath>
#include <vector>

namespace engine {

glm::vec2 UiTrailRenderer::Head() const {
  const glm::vec3 p = transform()->position();
  return {p.x, p.y};
}

float UiTrailRenderer::PixelsPerUnit() const {
  const Canvas* canvas = Canvas::Of(gameObject());
  return canvas ? canvas->scaleFactor() : 1.0f;
}

void UiTrailRenderer::Step(float now) {
  StepTrail(points_, Head(), now, time, minVertexDistance * PixelsPerUnit(), emitting);
}

void UiTrailRenderer::LateUpdate() { Step(Engine::Get().time().time); }

void UiTrailRenderer::OnEnable() {
  // A trail that was off starts afresh instead of joining its old tail with a long segment.
  points_.clear();
}

void UiTrailRenderer::Draw(Renderer2D& r2d, float groupAlpha) {
  // The path from the head (the object itself) back to the oldest point.
  std::vector<glm::vec2> path{Head()};
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    if (glm::length(it->position - path.back()) > 1e-3f) path.push_back(it->position);
  }
  if (path.size() < 2) return;
  const float pixels = PixelsPerUnit();
  const float screenH = static_cast<float>(Device::ScreenHeight());
  const glm::vec4 tint = DrawColor(groupAlpha);
  const std::size_t last = path.size() - 1;
  // Each point's two edge vertices, on the normal of the path there.
  std::vector<Vertex2D> left(path.size()), right(path.size());
  for (std::size_t i = 0; i <= last; ++i) {
    const glm::vec2 along = path[i == last ? i : i + 1] - path[i == last ? i - 1 : i];
    const float len = glm::length(along);
    const glm::vec2 normal = len > 0.0f ? glm::vec2(-along.y, along.x) / len : glm::vec2(0.0f, 1.0f);
    const float t = static_cast<float>(i) / static_cast<float>(last);
    const glm::vec2 half = normal * (WidthAt(t) * pixels * 0.5f);
    const glm::vec4 c = (startColor + (endColor - startColor) * t) * tint;
    const glm::vec2 a = path[i] + half;
    const glm::vec2 b = path[i] - half;
    // World space has y up from the bottom; the 2D pass has y down from the top.
    left[i] = {{a.x, screenH - a.y}, {0.0f, t}, c};
    right[i] = {{b.x, screenH - b.y}, {1.0f, t}, c};
  }
  std::vector<Vertex2D> triangles;
  triangles.reserve(last * 6);
  for (std::size_t i = 0; i < last; ++i) {
    triangles.insert(triangles.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
  }
  r2d.DrawTriangles(triangles.data(), triangles.size(), nullptr);
}

}  // namespace engine
