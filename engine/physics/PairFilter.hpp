#pragma once
// Decides which pairs of Bullet objects the broadphase keeps: never two without a body (static
// against static), never two parts of one body, never two layers told to ignore each other.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class LayerTable;
class Rigidbody;

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerTable& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  struct Side {
    bool known = false;
    const Rigidbody* body = nullptr;
    int layer = 0;
  };
  static Side Describe(const btBroadphaseProxy* proxy);

 private:
  const LayerTable& layers_;
};

}  // namespace engine
