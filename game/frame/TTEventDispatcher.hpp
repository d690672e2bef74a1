#pragma once
// The in-process publish/subscribe bus. Listeners are called last-registered first; a dispatch
// answers the number of registrations it began with, and calls only those.
//
// Listeners may change the bus while they are called: a registration taken off during a dispatch
// is only marked, is never called again, and is swept once the outermost dispatch is over, so the
// walk never shifts under itself and nobody is called twice. A listener bound to a scene object
// dies with it: once the object is freed its registrations are skipped and dropped, and from its
// destruction notice on it hears nothing more. Components subscribe through TTEventSubscription,
// which takes their registrations off when they go.
#include "game/frame/PersistentSingleton.hpp"
#include "game/frame/TTEvent.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brevo {

class TTEventSubscription;

class TTEventDispatcher : public PersistentSingleton<TTEventDispatcher> {
 public:
  bool AddEventListener(const std::string& eventType, const TTListenerSelector& sel);
  bool HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const;
  bool RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel);
  template <class C>
  void RemoveAllEventListenersWithTarget(C* target) {
    std::string text;
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      text = static_cast<const engine::Object*>(target)->ToString();
    } else {
      text = typeid(C).name();
    }
    RemoveAllWithTarget(static_cast<const void*>(target), text);
  }
  bool RemoveAllEventListeners(const std::string& eventType);
  int DispatchEvent(const std::string& eventType, std::shared_ptr<ITTEventData> data = nullptr);
  int DispatchEvent(const TTEvent& e);

  // Number of registrations for a name (0 when it has no list); dead listeners do not count.
  int ListenerCount(const std::string& eventType) const;

 private:
  friend class TTEventSubscription;
  using ListenerList = std::vector<TTPairOfListenerAndSelector>;

  // Registers like AddEventListener and answers the registration's number (0 when refused).
  std::uint64_t Register(const std::string& eventType, const TTListenerSelector& sel);
  // Takes off exactly that registration, if it is still there.
  void Unregister(const std::string& eventType, std::uint64_t id);
  void RemoveAllWithTarget(const void* target, const std::string& text);
  // Takes one entry off: marked while a dispatch runs, erased otherwise.
  void Retire(ListenerList& list, std::size_t index);
  // Erases the marked and the dead entries of every list; only between dispatches.
  void Sweep();
  static bool Counts(const TTPairOfListenerAndSelector& p) {
    return !p.removed && p.selector.TargetLife() != TTListenerSelector::Life::Gone;
  }

  // Shared so that a dispatch keeps walking its list even when a listener clears the whole map.
  std::unordered_map<std::string, std::shared_ptr<ListenerList>> m_dictListeners;
  std::uint64_t nextId = 1;
  int dispatchDepth = 0;
  bool sweepPending = false;
};

}  // namespace brevo
