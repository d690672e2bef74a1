#pragma once
// The component types that object templates may name. Each type registers once, by name, with a
// factory and its fields:
//
//   ComponentRegistry::Register<Fruit>("Fruit").Field("fruitId", &Fruit::fruitId).Field("effect", &Fruit::effect);
//
// Registration is explicit: each module has a registration function (e.g. RegisterPlayComponents())
// that the app and the tests call before anything is instantiated. Static registrar objects are not
// used because the linker drops unreferenced objects of a static library, and with them their
// registrations. Registering a name again replaces it, so calling a registration function twice is
// harmless. The registry is used from the main thread.
#include "engine/assets/FieldContext.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Sets one field (or, for a type's apply step, several) from template JSON; false when the value was
// rejected, which the reader has already reported through the context.
using FieldApply = std::function<bool(Component&, const nlohmann::ordered_json&, FieldContext&)>;

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<std::pair<std::string, FieldApply>> fields;  // in registration order
  // Whole-component steps that run after the fields, with the keys they read themselves.
  std::vector<FieldApply> applies;
  std::vector<std::string> applyKeys;

  const FieldApply* FindField(std::string_view field) const;
  bool TakesKey(std::string_view key) const;
  void SetField(std::string field, FieldApply apply);
};

template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentTypeInfo& info) : info_(&info) {}

  // A data member (of T or one of its bases) of any kind FieldReader knows.
  template <class M, class C>
    requires(!std::is_function_v<M>)
  ComponentType& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the registered type or a base");
    info_->SetField(std::move(name), [member](Component& c, const nlohmann::ordered_json& v, FieldContext& ctx) {
      C* self = dynamic_cast<C*>(&c);
      if (!self) {
        ctx.Error("component is not a " + ComponentLabel(typeid(C)));
        return false;
      }
      // Read into a temporary so that a rejected value leaves the default in place.
      M value{};
      if (!FieldReader<M>::Read(v, value, ctx)) return false;
      self->*member = std::move(value);
      return true;
    });
    return *this;
  }

  // A field that needs code: fn(T&, const ordered_json& value, FieldContext&) -> bool. Report
  // problems with ctx.Error; ReadField(value, x, ctx) reads any standard kind.
  template <class Fn>
    requires std::is_invocable_r_v<bool, Fn, T&, const nlohmann::ordered_json&, FieldContext&>
  ComponentType& Field(std::string name, Fn fn) {
    info_->SetField(std::move(name), Wrap(std::move(fn)));
    return *this;
  }

  // A step that sees the whole component entry after its fields are set; keys lists the entry keys
  // it reads, which are then accepted without a field of their own.
  template <class Fn>
    requires std::is_invocable_r_v<bool, Fn, T&, const nlohmann::ordered_json&, FieldContext&>
  ComponentType& Apply(Fn fn, std::vector<std::string> keys = {}) {
    info_->applies.push_back(Wrap(std::move(fn)));
    for (auto& k : keys) info_->applyKeys.push_back(std::move(k));
    return *this;
  }

  // Takes over the fields (and apply steps) of a registered base type.
  template <class B>
  ComponentType& Inherit();

 private:
  template <class Fn>
  static FieldApply Wrap(Fn fn) {
    return [fn = std::move(fn)](Component& c, const nlohmann::ordered_json& v, FieldContext& ctx) {
      T* self = dynamic_cast<T*>(&c);
      if (!self) {
        ctx.Error("component is not a " + ComponentLabel(typeid(T)));
        return false;
      }
      return static_cast<bool>(fn(*self, v, ctx));
    };
  }

  ComponentTypeInfo* info_;
};

class ComponentRegistry {
 public:
  template <class T>
  static ComponentType<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "templates create components without arguments");
    ComponentTypeInfo& info = Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    return ComponentType<T>(info);
  }

  static const ComponentTypeInfo* Find(std::string_view name);
  static const ComponentTypeInfo* Find(std::type_index type);
  static bool IsRegistered(std::string_view name) { return Find(name) != nullptr; }
  // Tests register throwaway types; they remove them again.
  static bool Unregister(std::string_view name);
  static std::vector<std::string> Names();

 private:
  static ComponentTypeInfo& Add(std::string name, std::type_index type,
                                std::function<std::unique_ptr<Component>()> create);
};

template <class T>
template <class B>
ComponentType<T>& ComponentType<T>::Inherit() {
  static_assert(std::is_base_of_v<B, T>, "Inherit names a base class");
  const ComponentTypeInfo* base = ComponentRegistry::Find(std::type_index(typeid(B)));
  if (!base) {
    Log::Error("component {}: base {} is not registered", info_->name, ComponentLabel(typeid(B)));
    return *this;
  }
  // The derived type's own registration of a name wins, whichever was written first.
  for (const auto& [n, f] : base->fields) {
    if (!info_->FindField(n)) info_->SetField(n, f);
  }
  for (const auto& f : base->applies) info_->applies.push_back(f);
  for (const auto& k : base->applyKeys) info_->applyKeys.push_back(k);
  return *this;
}

}  // namespace engine
