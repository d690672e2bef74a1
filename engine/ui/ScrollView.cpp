#include "engine/ui/ScrollView.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Resistance of an elastic pull: the further past the edge, the less the content follows.
float Rubber(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollView::Bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const {
  const RectTransform* view = gameObject()->GetComponent<RectTransform>();
  const LocalRect vr = view ? view->rect() : LocalRect{};
  viewMin = vr.min();
  viewSize = vr.size();
  const LocalRect cr = content->rect();
  const glm::vec3 s = content->transform()->localScale();
  contentMin = glm::vec2(content->transform()->localPosition()) + cr.min() * glm::vec2(s);
  contentSize = cr.size() * glm::vec2(s);
}

glm::vec2 ScrollView::normalizedPosition() const {
  if (!content) return glm::vec2(0.0f);
  glm::vec2 cMin, cSize, vMin, vSize;
  Bounds(cMin, cSize, vMin, vSize);
  glm::vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float range = cSize[a] - vSize[a];
    out[a] = range > 0 ? (vMin[a] - cMin[a]) / range : 0.0f;
  }
  return out;
}

void ScrollView::SetNormalizedPosition(glm::vec2 p) {
  if (!content) return;
  glm::vec2 cMin, cSize, vMin, vSize;
  Bounds(cMin, cSize, vMin, vSize);
  glm::vec2 pos(content->transform()->localPosition());
  for (int a = 0; a < 2; ++a) {
    const float range = std::max(0.0f, cSize[a] - vSize[a]);
    const float wantMin = vMin[a] - p[a] * range;
    pos[a] += wantMin - cMin[a];
  }
  SetContentPosition(pos);
}

void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

glm::vec2 ScrollView::Overshoot(glm::vec2 contentPos) const {
  glm::vec2 cMin, cSize, vMin, vSize;
  Bounds(cMin, cSize, vMin, vSize);
  cMin += contentPos - glm::vec2(content->transform()->localPosition());
  glm::vec2 over(0.0f);
  for (int a = 0; a < 2; ++a) {
    // Content smaller than the view rests at its start edge.
    const float lo = vMin[a] + std::min(0.0f, vSize[a] - cSize[a]);  // lowest allowed content min
    const float hi = vMin[a];                                        // highest allowed content min
    if (cSize[a] <= vSize[a]) {
      over[a] = cMin[a] - hi;
    } else if (cMin[a] > hi) {
      over[a] = cMin[a] - hi;
    } else if (cMin[a] < lo) {
      over[a] = cMin[a] - lo;
    }
  }
  return over;
}

void ScrollView::SetContentPosition(glm::vec2 p) {
  glm::vec3 cur = content->transform()->localPosition();
  if (cur.x == p.x && cur.y == p.y) return;
  content->transform()->SetLocalPosition({p.x, p.y, cur.z});
  onValueChanged.Invoke(normalizedPosition());
}

float ScrollView::PixelScale() const {
  const glm::vec3 s = transform()->lossyScale();
  return s.x != 0 ? std::abs(s.x) : 1.0f;
}

void ScrollView::BeginDrag() {
  if (!content || dragging_) return;
  dragging_ = true;
  dragStartContent_ = glm::vec2(content->transform()->localPosition());
  dragTotal_ = glm::vec2(0.0f);
  onBeginDrag.Invoke();
}

void ScrollView::Drag(glm::vec2 screenDelta) {
  if (!content || !dragging_) return;
  // Screen y grows downwards, local y upwards.
  dragTotal_ += glm::vec2(screenDelta.x, -screenDelta.y) / PixelScale();
  glm::vec2 want = dragStartContent_;
  if (horizontal) want.x += dragTotal_.x;
  if (vertical) want.y += dragTotal_.y;
  if (movementType != MovementType::Unrestricted) {
    const glm::vec2 over = Overshoot(want);
    const RectTransform* view = gameObject()->GetComponent<RectTransform>();
    const glm::vec2 viewSize = view ? view->rect().size() : glm::vec2(0.0f);
    for (int a = 0; a < 2; ++a) {
      if (over[a] == 0) continue;
      want[a] -= over[a];
      if (movementType == MovementType::Elastic) want[a] += Rubber(over[a], viewSize[a]);
    }
  }
  SetContentPosition(want);
}

void ScrollView::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

void ScrollView::OnDisable() { dragging_ = false; }

void ScrollView::LateUpdate() {
  if (!content || dragging_ || movementType != MovementType::Elastic) return;
  glm::vec2 pos(content->transform()->localPosition());
  const glm::vec2 over = Overshoot(pos);
  if (over == glm::vec2(0.0f)) return;
  const float dt = Time::unscaledDeltaTime();
  // Exponential return: about 95 % of the way back after three elasticity periods.
  const float keep = elasticity > 0 ? std::exp(-dt / elasticity) : 0.0f;
  for (int a = 0; a < 2; ++a) {
    if (over[a] == 0) continue;
    float rest = over[a] * keep;
    if (std::abs(rest) < 0.5f) rest = 0;
    pos[a] -= over[a] - rest;
  }
  SetContentPosition(pos);
}

}  // namespace engine
