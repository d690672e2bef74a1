#pragma once
// Fades and blocks a whole subtree at once: its alpha multiplies every graphic below it, and with
// blocksRaycasts off nothing below it takes touches (touches then reach what lies underneath).
#include "engine/core/Component.hpp"

namespace engine {

// Final, so that controls can recognise one by its exact type (see Selectable::isInteractable).
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  // Off: buttons below ignore clicks, as if each were not pressable.
  bool interactable = true;
};

// Clips the drawing and the touches of its children to its own rectangle.
class RectMask : public Component {};

}  // namespace engine
