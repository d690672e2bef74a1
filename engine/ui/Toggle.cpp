#include "engine/ui/Toggle.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

void Toggle::Start() { ShowState(); }

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn) {
    ShowState();
    return;
  }
  isOn = on;
  ShowState();
  if (!notify) return;
  Handle<Toggle> self(this);
  onValueChanged.Invoke(on);
  if (self) RunHandlers(on);
}

void Toggle::OnClick() { SetIsOn(!isOn); }

void Toggle::ShowState() {
  if (GameObject* g = graphic.Get()) g->SetActive(isOn);
}

}  // namespace engine
