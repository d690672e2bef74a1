#pragma once
// A trail drawn by a canvas: a ribbon along the recent path of its object on the screen, drawn in
// sibling order with the rest of the user interface. The 3D TrailRenderer is drawn by the camera
// before the user interface, so under a canvas it would sit behind every dialog and their overlay;
// this one lives in the canvas's own pass.
//
// A point is laid whenever the object has moved minVertexDistance canvas units, and points older
// than `time` game seconds drop off the tail. The ribbon is width * widthMultiplier canvas units
// wide at the head and narrows to endWidth * widthMultiplier at the tail, blending startColor to
// endColor. It takes no touches.
#include "engine/ui/Graphic.hpp"

#include <glm/glm.hpp>

#include <deque>

namespace engine {

class UiTrailRenderer : public Graphic {
 public:
  struct Point {
    glm::vec2 position;  // screen pixels, origin bottom-left (the object's world position)
    float time;          // game time when it was laid
  };

  float time = 0.5f;
  float width = 20.0f;
  float endWidth = 0.0f;
  float widthMultiplier = 1.0f;
  float minVertexDistance = 4.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;

  UiTrailRenderer() { raycastTarget = false; }

  void Clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }
  // Width in canvas units at t = 0 (the head) to 1 (the oldest point).
  float WidthAt(float t) const { return (width + (endWidth - width) * t) * widthMultiplier; }
  // Records the current position and drops old points (LateUpdate does this every frame).
  void Step(float now);

  void Draw(Renderer2D& r2d, float groupAlpha) override;
  bool HitTest(glm::vec2) const override { return false; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  glm::vec2 Head() const;
  // Screen pixels per canvas unit of the canvas above (1 without one).
  float PixelsPerUnit() const;

  std::deque<Point> points_;
};

}  // namespace engine
