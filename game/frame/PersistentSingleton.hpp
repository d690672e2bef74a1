#pragma once
// Base of every manager: exactly one live instance per process, surviving scene loads, reached
// through Instance(). Lookup order: the cached slot, then a search of the loaded scenes, then a new
// hidden object. A second copy (say, one placed in a later scene) removes its whole object as soon
// as it is created, and Instance() keeps answering the first.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <string>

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
    engine::GameObject* holder = engine::GameObject::Create("[manager]");
    holder->SetHidden(true);
    T* made = holder->AddComponent<T>();
    holder->SetName("[" + made->TypeName() + "]");
    return slot.Get();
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
  static engine::Handle<T>& Slot() {
    static engine::Handle<T> slot;
    return slot;
  }
};

}  // namespace brevo
