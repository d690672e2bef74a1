#include "engine/ui/Selectable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

#include <typeinfo>

namespace engine {

void Selectable::Awake() { ApplyLook(); }

Graphic* Selectable::Target() {
  // Code may add the button before its image; look again until one is there.
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  return targetGraphic.Get();
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // Every control asks this every frame: each part of each parent is recognised by its exact type
  // rather than a dynamic_cast, which is what GetComponent<CanvasGroup>() would do with each.
  for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
    for (const auto& c : g->components()) {
      const Component& part = *c;
      if (part.isTearingDown() || typeid(part) != typeid(CanvasGroup)) continue;
      const auto& group = static_cast<const CanvasGroup&>(part);
      if (group.isActiveAndEnabled() && !group.interactable) return false;
      break;  // only the first group of an object counts
    }
  }
  return true;
}

void Selectable::SetPressed(bool on) {
  on = on && isInteractable();
  if (on == pressed_) return;
  if (pressedScale != 1.0f) {
    if (on) {
      releasedScale_ = transform()->localScale();
      transform()->SetLocalScale(releasedScale_ * glm::vec3(pressedScale, pressedScale, 1.0f));
    } else {
      transform()->SetLocalScale(releasedScale_);
    }
  }
  pressed_ = on;
  ApplyLook();
}

void Selectable::Click() {
  if (InputRecorder* recorder = InputRecorder::Active()) recorder->NotePress(Path());
  ClickFromTouch();
}

void Selectable::ClickFromTouch() {
  if (!isInteractable() || !isActiveAndEnabled()) return;
  OnClick();
}

std::string Selectable::Path() const {
  std::vector<std::string> names;
  for (const Transform* t = transform(); t; t = t->parent()) {
    std::string name = t->gameObject()->name();
    const Transform* parent = t->parent();
    int same = 0;
    if (parent) {
      for (int i = 0; i < t->GetSiblingIndex(); ++i) same += parent->GetChild(i)->gameObject()->name() == name;
    }
    if (same > 0) name += "#" + std::to_string(same);
    names.push_back(std::move(name));
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
  return path;
}

void Selectable::RunHandlers(bool value) {
  // The handler may destroy this control (closing its dialog): keep what is needed first.
  const std::vector<HandlerBinding> bindings = handlers;
  Handle<GameObject> self(gameObject());
  for (const HandlerBinding& b : bindings) {
    GameObject* from = b.target ? b.target.Get() : self.Get();
    if (!from) continue;
    ButtonHandlers::Invoke(b.handler, from, value);
  }
}

void Selectable::LateUpdate() {
  // The pressable flag is a plain field the game sets; follow it once a frame.
  ApplyLook();
}

void Selectable::OnDisable() { SetPressed(false); }

void Selectable::ApplyLook() {
  Graphic* g = Target();
  if (!g) return;
  g->SetTint(!isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
