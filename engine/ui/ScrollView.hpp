#pragma once
// A scrolling view: its own rectangle is the viewport (children are clipped to it) and `content`
// a child rectangle that a finger drags. The normalized position is 0 with the content's left
// (bottom) edge on the viewport's and 1 with its right (top) edge on the viewport's.
//
// Movement: Clamped keeps the content inside its bounds; Elastic lets a drag pull past them with
// growing resistance and springs back (over about `elasticity` seconds) once released;
// Unrestricted follows the finger anywhere.
#include "engine/core/Component.hpp"
#include "engine/ui/UiEvent.hpp"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollView : public Component {
 public:
  RectTransform* content = nullptr;
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool clipContent = true;

  UiEvent<glm::vec2> onValueChanged;  // the normalized position after every change
  UiEvent<> onBeginDrag;
  UiEvent<> onEndDrag;

  glm::vec2 normalizedPosition() const;
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetNormalizedPosition(glm::vec2 p);
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  bool dragging() const { return dragging_; }

  // UiInput's protocol for a finger dragging on the view; the delta is in screen pixels.
  void BeginDrag();
  void Drag(glm::vec2 screenDelta);
  void EndDrag();

  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The content's rectangle in the viewport's local space, and the viewport's own.
  void Bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const;
  // How far the content lies outside its bounds on each axis (0 inside).
  glm::vec2 Overshoot(glm::vec2 contentPos) const;
  void SetContentPosition(glm::vec2 localPos);
  float PixelScale() const;

  bool dragging_ = false;
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 dragTotal_{0.0f};
};

}  // namespace engine
