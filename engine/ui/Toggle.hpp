#pragma once
// A switch: each click flips isOn, shows or hides the checkmark object and reports the new state to
// onValueChanged and to the handlers a template bound by name (methods taking a bool).
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Toggle : public Selectable {
 public:
  bool isOn = true;
  // The checkmark (or any object) shown while on.
  Handle<GameObject> graphic;
  UiEvent<bool> onValueChanged;

  // Sets the state; with notify, listeners hear of a change.
  void SetIsOn(bool on, bool notify = true);

  void Start() override;

 protected:
  void OnClick() override;

 private:
  void ShowState();
};

}  // namespace engine
