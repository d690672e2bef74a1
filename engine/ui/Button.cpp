#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

void Button::OnClick() {
  Handle<Button> self(this);
  onClick.Invoke();
  if (self) RunHandlers(false);
}

}  // namespace engine
