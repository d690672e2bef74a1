#pragma once
// A ribbon along the object's recent path: a point is added whenever the object has moved
// minVertexDistance, and points older than `time` seconds drop off the tail. The ribbon faces the
// camera; it is width * widthMultiplier wide at the head and narrows to endWidth * widthMultiplier
// at the tail, blending startColor to endColor.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

#include <deque>

namespace engine {

struct TrailPoint {
  glm::vec3 position;
  float time;  // game time when it was laid
};

class TrailRenderer : public Component {
 public:
  float time = 0.5f;
  float width = 0.3f;
  float endWidth = 0.0f;
  float widthMultiplier = 1.0f;
  float minVertexDistance = 0.05f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;

  void Clear() { points_.clear(); }
  const std::deque<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Width at a point, t = 0 at the head and 1 at the oldest point.
  float WidthAt(float t) const { return (width + (endWidth - width) * t) * widthMultiplier; }
  // Records the current position and drops old points (LateUpdate does this every frame).
  void Step(float now);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::deque<TrailPoint> points_;
};

}  // namespace engine
