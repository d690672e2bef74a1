#pragma once
// Base of everything that lives in a scene, and the weak handle that tells whether it still does.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::uint64_t instanceId() const { return id_; }
  // Text form used in log lines: "Name (Type)" for components, the name for objects.
  virtual std::string ToString() const = 0;

  // A token that expires when the object is destroyed; handles watch it.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 private:
  std::shared_ptr<const void> life_;
  std::uint64_t id_;
};

// A weak reference to an object this code does not own. IsAlive() is the "live component" test.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : Handle(o.Get()) {}

  bool IsAlive() const { return ptr_ != nullptr && !token_.expired(); }
  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return IsAlive(); }
  void Reset() { ptr_ = nullptr; token_.reset(); }

  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
