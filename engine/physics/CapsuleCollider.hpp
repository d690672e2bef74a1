#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A capsule along one of the object's axes; height is end to end, caps included.
class CapsuleCollider : public Collider {
 public:
  enum Direction { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const ShapeContext& context) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = Y_AXIS;
};

}  // namespace engine
