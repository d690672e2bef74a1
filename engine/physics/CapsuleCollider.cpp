#include "engine/physics/CapsuleCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ShapeLimits.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  MarkDirty();
}

void CapsuleCollider::SetHeight(float h) {
  if (height_ == h) return;
  height_ = h;
  MarkDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < X_AXIS || axis > Z_AXIS) {
    Log::Error("CapsuleCollider {}: direction {} is not 0 (x), 1 (y) or 2 (z); keeping {}", ToString(), axis,
               direction_);
    return;
  }
  if (direction_ == axis) return;
  direction_ = axis;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const ShapeContext& context) {
  const glm::vec3 s = glm::abs(context.scale);
  const float along = s[direction_];
  const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  float r = std::abs(radius_) * across;
  if (!std::isfinite(r) || r < MIN_SHAPE_EXTENT) {
    Log::Warn("CapsuleCollider {}: radius {} is too small; using {}", ToString(), radius_, MIN_SHAPE_EXTENT);
    r = MIN_SHAPE_EXTENT;
  }
  // Bullet's height is between the cap centres; a capsule shorter than its caps is a ball.
  float h = std::abs(height_) * along;
  const float between = std::isfinite(h) ? std::max(0.0f, h - 2.0f * r) : 0.0f;
  switch (direction_) {
    case X_AXIS: return std::make_unique<btCapsuleShapeX>(r, between);
    case Z_AXIS: return std::make_unique<btCapsuleShapeZ>(r, between);
    default: return std::make_unique<btCapsuleShape>(r, between);
  }
}

}  // namespace engine
