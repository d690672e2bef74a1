#pragma once
// Base of every manager: exactly one live instance, surviving scene loads, reached through
// Instance(). The game's composition root (game/boot/GameRoot) makes every manager with Create()
// at boot, in one written order, and destroys them in the reverse order at shutdown; Instance()
// never makes one. It answers the cached slot, else a copy placed in a loaded scene. A second
// copy (say, one placed in a later scene) removes its whole object as soon as it is created, and
// Instance() keeps answering the first.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace brevo {

template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T* Instance() {
    engine::Handle<T>& slot = Slot();
    if (slot.IsAlive()) return slot.Get();
    if (T* found = engine::FindObjectOfType<T>(true)) {
      if (!found->gameObject()->isBeingDestroyed()) {
        slot = found;
        return found;
      }
    }
    return Missing();
  }

  // The one place that makes a manager: on a hidden object of its own that survives scene loads.
  // Only the composition root calls it.
  static T* Create() {
    engine::GameObject* holder = engine::GameObject::Create("[manager]");
    holder->SetHidden(true);
    T* made = holder->AddComponent<T>();
    holder->SetName("[" + made->TypeName() + "]");
    return made;
  }

  // True when a live instance exists; never creates one.
  static bool HasInstance() { return Slot().IsAlive(); }

  // Per-manager initialisation, run once when the instance is registered.
  virtual void SingletonInit() {}

  // Managers that need their own creation notice override SingletonInit instead.
  void Awake() final {
    engine::DontDestroyOnLoad(gameObject());
    engine::Handle<T>& slot = Slot();
    if (slot.IsAlive() && slot.Get() != this) {
      // The copy goes with its whole object at the end of the frame; until then none of its own
      // notices (Start, Update) may run next to the real manager.
      SetEnabled(false);
      engine::Destroy(gameObject());
      return;
    }
    slot = static_cast<T*>(this);
    SingletonInit();
  }

 private:
  // Asked for before boot or after shutdown: a fault of the caller's order. Debug builds stop at
  // once; a release build logs it and makes the manager, so that a player's game goes on.
  static T* Missing() {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    engine::Log::Error("{}::Instance() asked for outside the game's lifetime (before boot or after shutdown)",
                       status == 0 && name ? name : typeid(T).name());
    std::free(name);
#ifndef NDEBUG
    std::abort();
#else
    return Create();
#endif
  }

  static engine::Handle<T>& Slot() {
    static engine::Handle<T> slot;
    return slot;
  }
};

}  // namespace brevo
