#pragma once
// How a template value becomes a component field. One specialisation per field kind; a member of a
// kind with no reader does not compile, so a registration can never silently skip a field.
//
//   bool, integers (range-checked), enums (as their integer), float, double, std::string
//   glm::vec2/3/4 (and integer vectors)   [x, y, z]
//   glm::quat                              [x, y, z] Euler angles in degrees
//   std::vector<T> of any kind here        [a, b, c]
//   nlohmann::ordered_json / json          any JSON, kept as it is
//   GameObject*, Transform*, Handle<GameObject>, T* and Handle<T> for a component type T
//                                          "@Path/From/Root" ("@" is the root), or null
#include "engine/assets/FieldContext.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct FieldReader;

template <class T>
bool ReadField(const nlohmann::ordered_json& value, T& out, FieldContext& ctx) {
  return FieldReader<T>::Read(value, out, ctx);
}

namespace field_detail {
inline bool Expect(bool ok, const char* what, const nlohmann::ordered_json& value, FieldContext& ctx) {
  if (!ok) ctx.Error(std::string("expected ") + what + ", got " + value.dump());
  return ok;
}
}  // namespace field_detail

template <>
struct FieldReader<bool> {
  static bool Read(const nlohmann::ordered_json& v, bool& out, FieldContext& ctx) {
    if (!field_detail::Expect(v.is_boolean(), "true or false", v, ctx)) return false;
    out = v.get<bool>();
    return true;
  }
};

template <std::integral T>
  requires(!std::same_as<T, bool>)
struct FieldReader<T> {
  static bool Read(const nlohmann::ordered_json& v, T& out, FieldContext& ctx) {
    if (!field_detail::Expect(v.is_number_integer(), "an integer", v, ctx)) return false;
    bool fits;
    if (v.is_number_unsigned()) {
      fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    } else {
      const std::int64_t n = v.get<std::int64_t>();
      fits = std::in_range<T>(n);
    }
    if (!fits) {
      ctx.Error("value " + v.dump() + " is out of range");
      return false;
    }
    out = v.get<T>();
    return true;
  }
};

template <class T>
  requires std::is_enum_v<T>
struct FieldReader<T> {
  static bool Read(const nlohmann::ordered_json& v, T& out, FieldContext& ctx) {
    std::underlying_type_t<T> raw{};
    if (!FieldReader<std::underlying_type_t<T>>::Read(v, raw, ctx)) return false;
    out = static_cast<T>(raw);
    return true;
  }
};

template <std::floating_point T>
struct FieldReader<T> {
  static bool Read(const nlohmann::ordered_json& v, T& out, FieldContext& ctx) {
    if (!field_detail::Expect(v.is_number(), "a number", v, ctx)) return false;
    out = v.get<T>();
    return true;
  }
};

template <>
struct FieldReader<std::string> {
  static bool Read(const nlohmann::ordered_json& v, std::string& out, FieldContext& ctx) {
    if (!field_detail::Expect(v.is_string(), "a string", v, ctx)) return false;
    out = v.get<std::string>();
    return true;
  }
};

template <glm::length_t N, class V, glm::qualifier Q>
struct FieldReader<glm::vec<N, V, Q>> {
  static bool Read(const nlohmann::ordered_json& v, glm::vec<N, V, Q>& out, FieldContext& ctx) {
    static const std::string what = "an array of " + std::to_string(N) + " numbers";
    if (!field_detail::Expect(v.is_array() && v.size() == static_cast<std::size_t>(N), what.c_str(), v, ctx)) {
      return false;
    }
    glm::vec<N, V, Q> result{};
    for (glm::length_t i = 0; i < N; ++i) {
      FieldContext::IndexScope at(ctx, static_cast<std::size_t>(i));
      if (!FieldReader<V>::Read(v[static_cast<std::size_t>(i)], result[i], ctx)) return false;
    }
    out = result;
    return true;
  }
};

template <>
struct FieldReader<glm::quat> {
  static bool Read(const nlohmann::ordered_json& v, glm::quat& out, FieldContext& ctx) {
    glm::vec3 degrees{0.0f};
    if (!FieldReader<glm::vec3>::Read(v, degrees, ctx)) return false;
    out = Transform::Euler(degrees);
    return true;
  }
};

template <class T, class A>
struct FieldReader<std::vector<T, A>> {
  static bool Read(const nlohmann::ordered_json& v, std::vector<T, A>& out, FieldContext& ctx) {
    if (!field_detail::Expect(v.is_array(), "an array", v, ctx)) return false;
    std::vector<T, A> result;
    result.reserve(v.size());
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
      FieldContext::IndexScope at(ctx, i);
      T item{};
      if (FieldReader<T>::Read(v[i], item, ctx)) {
        result.push_back(std::move(item));
      } else {
        ok = false;
      }
    }
    if (ok) out = std::move(result);
    return ok;
  }
};

template <>
struct FieldReader<nlohmann::ordered_json> {
  static bool Read(const nlohmann::ordered_json& v, nlohmann::ordered_json& out, FieldContext&) {
    out = v;
    return true;
  }
};

template <>
struct FieldReader<nlohmann::json> {
  static bool Read(const nlohmann::ordered_json& v, nlohmann::json& out, FieldContext& ctx) {
    try {
      out = nlohmann::json::parse(v.dump());
    } catch (const nlohmann::json::exception& e) {
      ctx.Error(std::string("unreadable JSON value: ") + e.what());
      return false;
    }
    return true;
  }
};

// References to other objects of the same template.

template <>
struct FieldReader<GameObject*> {
  static bool Read(const nlohmann::ordered_json& v, GameObject*& out, FieldContext& ctx) {
    bool ok = false;
    GameObject* go = ctx.ResolveObject(v, ok);
    if (ok) out = go;
    return ok;
  }
};

template <>
struct FieldReader<Transform*> {
  static bool Read(const nlohmann::ordered_json& v, Transform*& out, FieldContext& ctx) {
    bool ok = false;
    GameObject* go = ctx.ResolveObject(v, ok);
    if (ok) out = go ? go->transform() : nullptr;
    return ok;
  }
};

template <>
struct FieldReader<Handle<GameObject>> {
  static bool Read(const nlohmann::ordered_json& v, Handle<GameObject>& out, FieldContext& ctx) {
    GameObject* go = nullptr;
    if (!FieldReader<GameObject*>::Read(v, go, ctx)) return false;
    out = Handle<GameObject>(go);
    return true;
  }
};

template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldReader<T*> {
  static bool Read(const nlohmann::ordered_json& v, T*& out, FieldContext& ctx) {
    bool ok = false;
    GameObject* go = ctx.ResolveObject(v, ok);
    if (!ok) return false;
    if (!go) {
      out = nullptr;
      return true;
    }
    T* c = go->GetComponent<T>();
    if (!c) {
      ctx.Error("object " + v.get<std::string>() + " has no " + ComponentLabel(typeid(T)) + " component");
      return false;
    }
    out = c;
    return true;
  }
};

template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldReader<Handle<T>> {
  static bool Read(const nlohmann::ordered_json& v, Handle<T>& out, FieldContext& ctx) {
    T* c = nullptr;
    if (!FieldReader<T*>::Read(v, c, ctx)) return false;
    out = Handle<T>(c);
    return true;
  }
};

}  // namespace engine
