#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Edge lengths in the object's own space, before its scale.
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& s);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const ShapeContext& context) override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
