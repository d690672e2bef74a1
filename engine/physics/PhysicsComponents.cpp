#include "engine/physics/PhysicsComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/TemplateBuilder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A field whose value goes through a setter, so that the component can check it and mark what
// must be rebuilt.
template <class T, class V, class Setter>
auto Through(Setter set) {
  return [set](T& c, const Json& v, FieldContext& ctx) {
    V value{};
    if (!ReadField(v, value, ctx)) return false;
    (c.*set)(value);
    return true;
  };
}

template <class T>
ComponentType<T>& ColliderFields(ComponentType<T>& type, bool withCenter = true) {
  type.Field("isTrigger", Through<T, bool>(&Collider::SetTrigger));
  if (withCenter) type.Field("center", Through<T, glm::vec3>(&Collider::SetCenter));
  return type;
}

constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> CONSTRAINT_NAMES{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// "constraints": 112, "FreezeRotation" or ["FreezeRotationY", "FreezePositionX"].
bool ReadConstraints(Rigidbody& rb, const Json& v, FieldContext& ctx) {
  if (v.is_number_integer()) {
    std::uint32_t bits = 0;
    if (!ReadField(v, bits, ctx)) return false;
    rb.SetConstraints(static_cast<RigidbodyConstraints>(bits));
    return true;
  }
  const Json list = v.is_string() ? Json::array({v}) : v;
  if (!list.is_array()) {
    ctx.Error("expected a constraint name, a list of names or a number, got " + v.dump());
    return false;
  }
  RigidbodyConstraints all = RigidbodyConstraints::None;
  for (const Json& item : list) {
    const std::string name = item.is_string() ? item.get<std::string>() : item.dump();
    bool known = false;
    for (const auto& [n, flag] : CONSTRAINT_NAMES) {
      if (name == n) {
        all = all | flag;
        known = true;
      }
    }
    if (!known) {
      ctx.Error("unknown constraint " + name);
      return false;
    }
  }
  rb.SetConstraints(all);
  return true;
}

}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody")
      .Field("mass", Through<Rigidbody, float>(&Rigidbody::SetMass))
      .Field("drag", Through<Rigidbody, float>(&Rigidbody::SetDrag))
      .Field("angularDrag", Through<Rigidbody, float>(&Rigidbody::SetAngularDrag))
      .Field("useGravity", Through<Rigidbody, bool>(&Rigidbody::SetUseGravity))
      .Field("isKinematic", Through<Rigidbody, bool>(&Rigidbody::SetKinematic))
      .Field("freezeRotation", Through<Rigidbody, bool>(&Rigidbody::SetFreezeRotation))
      .Field("constraints", ReadConstraints);

  auto box = ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ColliderFields(box).Field("size", Through<BoxCollider, glm::vec3>(&BoxCollider::SetSize));

  auto sphere = ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ColliderFields(sphere).Field("radius", Through<SphereCollider, float>(&SphereCollider::SetRadius));

  auto capsule = ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ColliderFields(capsule)
      .Field("radius", Through<CapsuleCollider, float>(&CapsuleCollider::SetRadius))
      .Field("height", Through<CapsuleCollider, float>(&CapsuleCollider::SetHeight))
      .Field("direction", [](CapsuleCollider& c, const Json& v, FieldContext& ctx) {
        int axis = 0;
        if (!ReadField(v, axis, ctx)) return false;
        if (axis < 0 || axis > 2) {
          ctx.Error("direction must be 0 (x), 1 (y) or 2 (z), got " + v.dump());
          return false;
        }
        c.SetDirection(axis);
        return true;
      });

  auto mesh = ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ColliderFields(mesh, false)
      .Field("convex", Through<MeshCollider, bool>(&MeshCollider::SetConvex))
      .Field("mesh", Through<MeshCollider, std::string>(&MeshCollider::SetMeshPath));

  TemplateBuilder::SetLayerResolver([](std::string_view name) { return Physics::LayerNameToIndex(name); });
}

}  // namespace engine
