#pragma once
// A button: a click (finger down and up on it, as the topmost control, without dragging a scroll
// view) runs its onClick listeners, then the handlers a template bound by name.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

 protected:
  void OnClick() override;
};

}  // namespace engine
