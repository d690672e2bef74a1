#pragma once
// The in-process publish/subscribe bus. Listeners are called last-registered first; the count of
// registrations is taken when a dispatch begins, so listeners may add or remove themselves safely.
#include "game/frame/PersistentSingleton.hpp"
#include "game/frame/TTEvent.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brevo {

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

  // Number of registrations for a name (0 when it has no list).
  int ListenerCount(const std::string& eventType) const;

 private:
  using ListenerList = std::vector<TTPairOfListenerAndSelector>;
  void RemoveAllWithTarget(const void* target, const std::string& text);
  // Shared so that a dispatch keeps walking its list even when a listener clears the whole map.
  std::unordered_map<std::string, std::shared_ptr<ListenerList>> m_dictListeners;
};

}  // namespace brevo
