#pragma once
// What buttons and toggles share: the pressable flag, the pressed and disabled looks, and the
// press/release protocol that UiInput drives. The look tints the target graphic (by default the
// image on the same object) and can also shrink the object while it is held.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/ButtonHandlers.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class Graphic;


class Selectable : public Component {
 public:
  // The pressable flag: when off, touches still stop here but nothing happens.
  bool interactable = true;
  // The graphic that shows the look; empty: the one on the same object (found when first needed).
  Handle<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Scale while held (1 keeps the size).
  float pressedScale = 1.0f;
  // Template bindings to named handlers (ButtonHandlers), run after the code listeners.
  std::vector<HandlerBinding> handlers;

  // Pressable, and no canvas group above switches interaction off.
  bool isInteractable() const;
  bool pressed() const { return pressed_; }

  // UiInput's protocol: a finger went down on the control, moved on or off it, or was released.
  void SetPressed(bool on);
  // A completed click (released on the same control it went down on). Click is a press made by
  // code (a key's way out, the bot), which a recording writes down; UiInput's come from touches.
  void Click();
  void ClickFromTouch();
  // The names from the scene's root down to this object, "Canvas/ResultView/Claim", with
  // "#N" after a name that an earlier sibling shares (its place among those).
  std::string Path() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  virtual void OnClick() = 0;
  void RunHandlers(bool value);

 private:
  void ApplyLook();
  Graphic* Target();
  bool pressed_ = false;
  glm::vec3 releasedScale_{1.0f};
};

}  // namespace engine
