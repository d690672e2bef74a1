#pragma once
// The rectangle of a UI object, laid out against its parent's rectangle.
//
// Units are canvas units (the 720-wide reference); y goes up, as in the scene. The object's
// Transform stays the one source of its placement: its local position is the pivot's position
// relative to the parent's pivot, so moves, scale and rotation tweens on the Transform apply to UI
// objects too, and world positions of UI objects are screen pixels (origin bottom-left) under a
// Canvas.
//
//   size             = parentSize * (anchorMax - anchorMin) + sizeDelta, at most maxSize
//   anchor reference = parent's bottom-left + parentSize * lerp(anchorMin, anchorMax, pivot)
//   anchoredPosition = localPosition.xy - anchor reference
//
// When the parent's size changes (the window is resized), Sync moves the local position with the
// anchors, keeping the anchored position. Sibling order (draw order, later on top) is the
// Transform's child order.
#include "engine/core/Component.hpp"
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class GameObject;

// A rectangle in local units: x, y of the bottom-left corner, width, height.
struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + w, y + h}; }
  glm::vec2 size() const { return {w, h}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  // The object's RectTransform, added when it has none.
  static RectTransform* Of(GameObject* go);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // These keep the anchored position, as a designer changing anchors in an editor would expect.
  void SetAnchorMin(glm::vec2 a);
  void SetAnchorMax(glm::vec2 a);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 p);
  void SetSizeDelta(glm::vec2 s);
  // The largest size on each axis (0: no limit). A rectangle stretched across a wide canvas keeps
  // to, say, the portrait reference width this way, placed on its anchors by its pivot.
  glm::vec2 maxSize() const { return maxSize_; }
  void SetMaxSize(glm::vec2 s) { maxSize_ = s; }

  glm::vec2 anchoredPosition();
  void SetAnchoredPosition(glm::vec2 p);
  glm::vec3 anchoredPosition3D();
  void SetAnchoredPosition3D(const glm::vec3& p);

  // Size in local units from the parent's current size.
  glm::vec2 Size() const;
  // Sets sizeDelta so that the size becomes `size` with the current anchors.
  void SetSize(glm::vec2 size);
  // The rectangle in the object's own local space (relative to the pivot).
  LocalRect rect() const;

  // Keeps the local position on the anchors after the parent's size changed.
  void Sync();
  // The same, for a walk down the tree that already knows the parent rectangle's size (nullptr
  // parent: none); returns this rectangle's size.
  glm::vec2 SyncUnder(const RectTransform* parent, glm::vec2 parentSize);
  // The rectangle's four corners in world space (screen pixels, y up, under a canvas):
  // bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // The axis-aligned screen rectangle (pixels, origin top-left) covering the corners.
  Rect2D ScreenRect() const;
  // Whether a screen point (pixels, origin top-left) lies inside the rectangle, in the object's
  // own space (so rotated and scaled rectangles test exactly).
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // A screen point (pixels, origin top-left) in the object's local space.
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;

  // The nearest RectTransform above this one (nullptr at the canvas root).
  RectTransform* parentRect() const;

  void Awake() override;

 private:
  glm::vec2 ReferencePoint() const;
  glm::vec2 Limited(glm::vec2 size) const;
  void Rebase();  // re-applies the kept anchored position after an anchor or pivot change

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 maxSize_{0.0f};
  glm::vec2 lastRef_{0.0f};
};

}  // namespace engine
