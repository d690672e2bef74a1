#pragma once
// The six planes of a view-projection matrix, for skipping objects the camera cannot see.
#include "engine/geometry/Bounds.hpp"

#include <glm/glm.hpp>

namespace engine {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj) {
    const glm::mat4 m = glm::transpose(viewProj);
    // Rows of the matrix combined: left, right, bottom, top, near, far (inside: dot >= 0).
    planes_[0] = m[3] + m[0];
    planes_[1] = m[3] - m[0];
    planes_[2] = m[3] + m[1];
    planes_[3] = m[3] - m[1];
    planes_[4] = m[3] + m[2];
    planes_[5] = m[3] - m[2];
  }

  // False only when the box lies wholly outside one plane (boxes near a corner may pass).
  bool Intersects(const Bounds& b) const {
    for (const glm::vec4& p : planes_) {
      const glm::vec3 n(p);
      const float radius = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w < -radius) return false;
    }
    return true;
  }

 private:
  glm::vec4 planes_[6];
};

}  // namespace engine
