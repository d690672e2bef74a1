#pragma once
// Records of the event bus: the event, its payload marker, the selector and the stored pair.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace brevo {

// Marker interface of event payloads.
class ITTEventData {
 public:
  virtual ~ITTEventData() = default;
};

struct TTEvent {
  std::string eventType;
  std::shared_ptr<ITTEventData> data;  // may be empty

  TTEvent() = default;
  TTEvent(std::string type, std::shared_ptr<ITTEventData> d = nullptr) : eventType(std::move(type)), data(std::move(d)) {}
  // The payload as T, or nullptr when there is none or it is of another type.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(data.get());
  }
};

// A callable bound to one target object and one of its methods. Two selectors are equal when they
// name the same method on the same target, so a component can unsubscribe with a new selector.
// A selector bound to a scene object watches the object's life, so the bus never calls into an
// object that has been freed.
class TTListenerSelector {
 public:
  // Alive: may be called. Closing: a component whose destruction notice has been raised; it is
  // still registered but must not hear anything more. Gone: freed; its registration is void.
  enum class Life { Alive, Closing, Gone };

  template <class C>
  TTListenerSelector(C* target, void (C::*method)(const TTEvent&))
      : target_(target), type_(typeid(C)), call_([target, method](const TTEvent& e) { (target->*method)(e); }) {
    static_assert(sizeof(method) <= sizeof(methodBytes_));
    std::memcpy(methodBytes_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      const engine::Object* object = static_cast<const engine::Object*>(target);
      text_ = object->ToString();
      life_ = object->LifeToken();
      watchesLife_ = true;
      if constexpr (std::is_base_of_v<engine::Component, C>) component_ = static_cast<const engine::Component*>(target);
    } else {
      text_ = typeid(C).name();
    }
  }

  // A selector bound to no object: equal only to copies of itself.
  explicit TTListenerSelector(std::function<void(const TTEvent&)> fn);

  void operator()(const TTEvent& e) const { call_(e); }
  bool operator==(const TTListenerSelector& o) const {
    return target_ == o.target_ && type_ == o.type_ && methodBytes_ == o.methodBytes_;
  }
  const void* target() const { return target_; }
  const std::string& targetText() const { return text_; }
  // Selectors bound to no object, or to an object that is not a scene object, are always alive.
  Life TargetLife() const {
    if (!watchesLife_) return Life::Alive;
    if (life_.expired()) return Life::Gone;
    return component_ != nullptr && component_->isTearingDown() ? Life::Closing : Life::Alive;
  }

 private:
  const void* target_ = nullptr;
  std::type_index type_;
  std::array<unsigned char, 16> methodBytes_{};
  std::function<void(const TTEvent&)> call_;
  std::string text_;
  std::weak_ptr<const void> life_;
  const engine::Component* component_ = nullptr;  // only read while life_ has not expired
  bool watchesLife_ = false;
};

struct TTPairOfListenerAndSelector {
  const void* listener = nullptr;  // the selector's target, or nothing
  TTListenerSelector selector;
  std::uint64_t id = 0;  // the bus's own number for this registration
  bool removed = false;  // taken off during a dispatch; swept when the outermost dispatch ends
};

// A general payload; no publisher of the game sends it.
class TTSimpleEventData : public ITTEventData {
 public:
  explicit TTSimpleEventData(int v) : intVal(v) {}
  explicit TTSimpleEventData(float v) : floatVal(v) {}
  explicit TTSimpleEventData(std::string v) : strVal(std::move(v)) {}
  std::shared_ptr<void> objVal;
  int intVal = 0;
  float floatVal = 0.0f;
  std::string strVal;
};

}  // namespace brevo
