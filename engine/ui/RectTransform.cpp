#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Canvas.hpp"

#include <algorithm>

namespace engine {

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() { Sync(); }

RectTransform* RectTransform::parentRect() const {
  for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject()) {
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

glm::vec2 RectTransform::Size() const {
  if (const Canvas* c = gameObject()->GetComponent<Canvas>()) return c->CanvasSize();
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  return Limited(parentSize * (anchorMax_ - anchorMin_) + sizeDelta_);
}

glm::vec2 RectTransform::Limited(glm::vec2 size) const {
  if (maxSize_.x > 0.0f) size.x = std::min(size.x, maxSize_.x);
  if (maxSize_.y > 0.0f) size.y = std::min(size.y, maxSize_.y);
  return size;
}

void RectTransform::SetSize(glm::vec2 size) {
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
  SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

LocalRect RectTransform::rect() const {
  const glm::vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::ReferencePoint() const {
  const RectTransform* parent = parentRect();
  if (!parent) return glm::vec2(0.0f);
  const LocalRect pr = parent->rect();
  const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * anchor;
}

void RectTransform::Sync() {
  // A canvas places itself on the screen; nothing to follow.
  if (gameObject()->GetComponent<Canvas>()) return;
  const glm::vec2 ref = ReferencePoint();
  if (ref == lastRef_) return;
  glm::vec3 p = transform()->localPosition();
  p.x += ref.x - lastRef_.x;
  p.y += ref.y - lastRef_.y;
  transform()->SetLocalPosition(p);
  lastRef_ = ref;
}

glm::vec2 RectTransform::SyncUnder(const RectTransform* parent, glm::vec2 parentSize) {
  glm::vec2 ref(0.0f);
  if (parent) {
    const glm::vec2 parentMin = -parent->pivot_ * parentSize;
    ref = parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  }
  if (ref != lastRef_) {
    glm::vec3 p = transform()->localPosition();
    p.x += ref.x - lastRef_.x;
    p.y += ref.y - lastRef_.y;
    transform()->SetLocalPosition(p);
    lastRef_ = ref;
  }
  return Limited((parent ? parentSize : glm::vec2(0.0f)) * (anchorMax_ - anchorMin_) + sizeDelta_);
}

glm::vec2 RectTransform::anchoredPosition() {
  Sync();
  return glm::vec2(transform()->localPosition()) - lastRef_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 a) {
  Sync();
  glm::vec3 p = transform()->localPosition();
  p.x = lastRef_.x + a.x;
  p.y = lastRef_.y + a.y;
  transform()->SetLocalPosition(p);
}

glm::vec3 RectTransform::anchoredPosition3D() {
  const glm::vec2 a = anchoredPosition();
  return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& a) {
  SetAnchoredPosition({a.x, a.y});
  glm::vec3 p = transform()->localPosition();
  p.z = a.z;
  transform()->SetLocalPosition(p);
}

void RectTransform::Rebase() {
  // lastRef_ still belongs to the old anchors here: keep the anchored position measured from it.
  const glm::vec2 kept = glm::vec2(transform()->localPosition()) - lastRef_;
  lastRef_ = ReferencePoint();
  glm::vec3 p = transform()->localPosition();
  p.x = lastRef_.x + kept.x;
  p.y = lastRef_.y + kept.y;
  transform()->SetLocalPosition(p);
}

void RectTransform::SetAnchorMin(glm::vec2 a) {
  Sync();
  anchorMin_ = a;
  Rebase();
}

void RectTransform::SetAnchorMax(glm::vec2 a) {
  Sync();
  anchorMax_ = a;
  Rebase();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Rebase();
}

void RectTransform::SetPivot(glm::vec2 p) {
  Sync();
  pivot_ = p;
  Rebase();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
  // Children anchored to this rectangle follow on their next Sync (the canvas syncs every frame).
  sizeDelta_ = s;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  const LocalRect r = rect();
  const glm::mat4 m = transform()->localToWorldMatrix();
  auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {w(r.x, r.y), w(r.x, r.y + r.h), w(r.x + r.w, r.y + r.h), w(r.x + r.w, r.y)};
}

Rect2D RectTransform::ScreenRect() const {
  const auto c = WorldCorners();
  const float h = static_cast<float>(Device::ScreenHeight());
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, h - y1, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  const float h = static_cast<float>(Device::ScreenHeight());
  const glm::vec4 world(screen.x, h - screen.y, 0.0f, 1.0f);
  return glm::vec2(transform()->worldToLocalMatrix() * world);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace engine
