#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// The radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const ShapeContext& context) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
