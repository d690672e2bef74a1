#include "engine/ui/Canvas.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiInput.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Clips(const GameObject* go) {
  if (go->GetComponent<RectMask>()) return true;
  const ScrollView* sv = go->GetComponent<ScrollView>();
  return sv && sv->isActiveAndEnabled() && sv->clipContent;
}

// Top down, so each rectangle's parent size is known without climbing the tree again.
void SyncTree(GameObject* go, const RectTransform* parent, glm::vec2 parentSize) {
  const RectTransform* self = parent;
  glm::vec2 size = parentSize;
  if (auto* rt = go->GetComponent<RectTransform>()) {
    size = rt->SyncUnder(parent, parentSize);
    self = rt;
  }
  for (const auto& ch : go->children()) SyncTree(ch.get(), self, size);
}

void DrawTree(GameObject* go, Renderer2D& r2d, float alpha) {
  if (!go->activeInHierarchy()) return;
  if (const auto* group = go->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) alpha *= group->alpha;
  if (alpha <= 0.0f) return;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (g->isActiveAndEnabled()) g->Draw(r2d, alpha);
  }
  const bool clip = Clips(go) && go->GetComponent<RectTransform>();
  if (clip) r2d.PushClip(go->GetComponent<RectTransform>()->ScreenRect());
  for (const auto& ch : go->children()) DrawTree(ch.get(), r2d, alpha);
  if (clip) r2d.PopClip();
}

// Children drawn later lie on top, so they are asked first; a node's own graphic lies under its
// children.
Graphic* RaycastTree(GameObject* go, glm::vec2 p) {
  if (!go->activeInHierarchy()) return nullptr;
  if (const auto* group = go->GetComponent<CanvasGroup>();
      group && group->isActiveAndEnabled() && !group->blocksRaycasts) {
    return nullptr;
  }
  const auto* rt = go->GetComponent<RectTransform>();
  const bool clipOut = rt && Clips(go) && !rt->ContainsScreenPoint(p);
  if (!clipOut) {
    const auto& kids = go->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (Graphic* g = RaycastTree(it->get(), p)) return g;
    }
  }
  const auto graphics = go->GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (g->raycastTarget && g->isActiveAndEnabled() && g->HitTest(p)) return g;
  }
  return nullptr;
}

}  // namespace

Canvas* Canvas::Of(const GameObject* go) { return go ? go->GetComponentInParent<Canvas>() : nullptr; }

float Canvas::scaleFactor() const {
  return ScaleFor({static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())});
}

float Canvas::ScaleFor(glm::vec2 screen) const {
  const float w = screen.x, h = screen.y;
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float sw = w / referenceResolution.x, sh = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sw, sh);
    case ScreenMatchMode::Shrink: return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blend in log space so that halfway between width and height is a fair compromise.
  const float lw = std::log2(sw), lh = std::log2(sh);
  return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize() const {
  const float s = scaleFactor();
  return {static_cast<float>(Device::ScreenWidth()) / s, static_cast<float>(Device::ScreenHeight()) / s};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
  const float s = scaleFactor();
  return {screen.x / s, (static_cast<float>(Device::ScreenHeight()) - screen.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 c) const {
  const float s = scaleFactor();
  return {c.x * s, static_cast<float>(Device::ScreenHeight()) - c.y * s};
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  UiInput::Get();
  Layout();
}

void Canvas::OnEnable() {
  Renderer::Get().AddLayer(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  if (!registered_) return;
  if (auto* r = Renderer::TryGet()) r->RemoveLayer(this);
  registered_ = false;
}

void Canvas::Layout() {
  const float s = scaleFactor();
  transform()->SetLocalPosition(
      {static_cast<float>(Device::ScreenWidth()) * 0.5f, static_cast<float>(Device::ScreenHeight()) * 0.5f, 0.0f});
  transform()->SetLocalScale({s, s, 1.0f});
  // The canvas places itself on the screen; its children follow its size.
  const RectTransform* root = gameObject()->GetComponent<RectTransform>();
  for (const auto& ch : gameObject()->children()) SyncTree(ch.get(), root, CanvasSize());
}

Graphic* Canvas::Raycast(glm::vec2 screen) {
  Layout();
  return RaycastTree(gameObject(), screen);
}

void Canvas::Render(Renderer2D& r2d) {
  Layout();
  DrawTree(gameObject(), r2d, 1.0f);
}

}  // namespace engine
