#include "engine/physics/PairFilter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerTable.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

PairFilter::Side PairFilter::Describe(const btBroadphaseProxy* proxy) {
  Side side;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!object || !object->getUserPointer()) return side;
  if (object->getUserIndex() == bullet::KIND_COLLIDER) {
    const auto* c = static_cast<const Collider*>(object->getUserPointer());
    side.known = true;
    side.body = c->attachedRigidbody();
    side.layer = c->gameObject()->layer();
  } else if (object->getUserIndex() == bullet::KIND_BODY) {
    const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
    side.known = true;
    side.body = rb;
    side.layer = rb->gameObject()->layer();
  }
  return side;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Side a = Describe(proxy0);
  const Side b = Describe(proxy1);
  if (!a.known || !b.known) return false;
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  return !layers_.Ignores(a.layer, b.layer);
}

}  // namespace engine
