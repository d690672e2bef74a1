#include "engine/ui/UiInput.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Selectable.hpp"

#include <algorithm>

namespace engine {

namespace {

Selectable* SelectableOf(Graphic* g) { return g ? g->gameObject()->GetComponentInParent<Selectable>() : nullptr; }

}  // namespace

UiInput::UiInput() { Engine::Get().AddSystem(Stage::Input, this, SystemOrder::INTERFACE); }

UiInput::~UiInput() {
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

Graphic* UiInput::RaycastAll(glm::vec2 screen) {
  auto canvases = FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled()) continue;
    if (Graphic* g = c->Raycast(screen)) return g;
  }
  return nullptr;
}

bool UiInput::IsPointerOverUi(const Touch& touch) {
  UiInput* self = Engine::Get().FindService<UiInput>();
  if (self) {
    if (const Pointer* p = self->Find(touch.fingerId)) return p->overUi;
  }
  return RaycastAll(touch.position) != nullptr;
}

bool UiInput::IsPointerOverUi(glm::vec2 screen) { return RaycastAll(screen) != nullptr; }

UiInput::Pointer* UiInput::Find(int fingerId) {
  for (auto& p : pointers_) {
    if (p.fingerId == fingerId) return &p;
  }
  return nullptr;
}

void UiInput::Run(Stage, float) {
  std::erase_if(pointers_, [](const Pointer& p) { return p.done; });
  // Copy: a click handler may load a scene or destroy the engine's objects, never the touches.
  const std::vector<Touch> touches = Input::Get().touches();
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      Began(t);
      continue;
    }
    Pointer* p = Find(t.fingerId);
    if (!p || p->done) continue;
    switch (t.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Moved(*p, t);
        break;
      case TouchPhase::Ended:
        Ended(*p, t);
        break;
      case TouchPhase::Canceled:
        if (Selectable* s = p->selectable.Get()) s->SetPressed(false);
        if (ScrollView* v = p->scroll.Get(); v && p->dragging) v->EndDrag();
        p->done = true;
        break;
      case TouchPhase::Began:
        break;
    }
  }
}

void UiInput::Began(const Touch& t) {
  std::erase_if(pointers_, [&](const Pointer& p) { return p.fingerId == t.fingerId; });
  Pointer p;
  p.fingerId = t.fingerId;
  p.start = t.position;
  Graphic* hit = RaycastAll(t.position);
  p.overUi = hit != nullptr;
  if (hit) {
    p.selectable = SelectableOf(hit);
    p.scroll = hit->gameObject()->GetComponentInParent<ScrollView>();
  }
  pointers_.push_back(p);
  if (Selectable* s = p.selectable.Get()) s->SetPressed(true);
}

void UiInput::Moved(Pointer& p, const Touch& t) {
  ScrollView* view = p.scroll.Get();
  if (!p.dragging && view && view->isActiveAndEnabled() && (view->horizontal || view->vertical) &&
      glm::length(t.position - p.start) > DRAG_THRESHOLD) {
    p.dragging = true;
    if (Selectable* s = p.selectable.Get()) s->SetPressed(false);
    p.selectable.Reset();
    view->BeginDrag();
    view->Drag(t.position - p.start);
    return;
  }
  if (p.dragging) {
    if (view) view->Drag(t.deltaPosition);
    return;
  }
  // Sliding off a button releases its look; sliding back presses it again.
  if (Selectable* s = p.selectable.Get()) s->SetPressed(SelectableOf(RaycastAll(t.position)) == s);
}

void UiInput::Ended(Pointer& p, const Touch& t) {
  p.done = true;
  if (p.dragging) {
    if (ScrollView* view = p.scroll.Get()) {
      if (t.deltaPosition != glm::vec2(0.0f)) view->Drag(t.deltaPosition);
      view->EndDrag();
    }
    return;
  }
  Selectable* s = p.selectable.Get();
  if (!s) return;
  const bool inside = SelectableOf(RaycastAll(t.position)) == s;
  s->SetPressed(false);
  if (inside) s->ClickFromTouch();
}

}  // namespace engine
