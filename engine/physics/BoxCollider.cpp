#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ShapeLimits.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& s) {
  if (size_ == s) return;
  size_ = s;
  MarkDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const ShapeContext& context) {
  glm::vec3 half = glm::abs(size_ * context.scale) * 0.5f;
  if (!std::isfinite(half.x + half.y + half.z)) {
    Log::Error("BoxCollider {}: size {},{},{} is not a number; using 1,1,1", ToString(), size_.x, size_.y, size_.z);
    half = glm::abs(context.scale) * 0.5f;
  }
  if (std::min({half.x, half.y, half.z}) < MIN_SHAPE_EXTENT) {
    Log::Warn("BoxCollider {}: size {},{},{} at scale {},{},{} is flat; thickened to {}", ToString(), size_.x, size_.y,
              size_.z, context.scale.x, context.scale.y, context.scale.z, 2 * MIN_SHAPE_EXTENT);
    half = glm::max(half, glm::vec3(MIN_SHAPE_EXTENT));
  }
  auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
  // Bullet's box margin lies inside the box; it must stay below the thinnest half extent.
  box->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace engine
