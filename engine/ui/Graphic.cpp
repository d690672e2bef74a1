#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace engine {

void Graphic::Awake() { rect_ = RectTransform::Of(gameObject()); }

RectTransform* Graphic::rectTransform() const {
  if (!rect_) rect_ = gameObject()->GetComponent<RectTransform>();
  return rect_;
}

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
  glm::vec4 c = color * tint_;
  c.a *= groupAlpha;
  return c;
}

bool Graphic::HitTest(glm::vec2 screen) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

bool Graphic::AxisAligned() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return true;
  const auto c = rt->WorldCorners();
  // Bottom-left to top-left must go straight up, bottom-left to bottom-right straight right.
  constexpr float EPS = 1e-3f;
  return std::abs(c[1].x - c[0].x) < EPS && std::abs(c[3].y - c[0].y) < EPS && c[1].y >= c[0].y && c[3].x >= c[0].x;
}

}  // namespace engine
