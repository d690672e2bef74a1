#include "engine/physics/SphereCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ShapeLimits.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const ShapeContext& context) {
  const glm::vec3 s = glm::abs(context.scale);
  float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
  if (!std::isfinite(r) || r < MIN_SHAPE_EXTENT) {
    Log::Warn("SphereCollider {}: radius {} at scale {},{},{} is too small; using {}", ToString(), radius_,
              context.scale.x, context.scale.y, context.scale.z, MIN_SHAPE_EXTENT);
    r = MIN_SHAPE_EXTENT;
  }
  return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
