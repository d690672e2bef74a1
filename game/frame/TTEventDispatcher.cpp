#include "game/frame/TTEventDispatcher.hpp"

#include "engine/core/Log.hpp"

namespace brevo {

TTListenerSelector::TTListenerSelector(std::function<void(const TTEvent&)> fn)
    : target_(nullptr), type_(typeid(void)), call_(std::move(fn)) {
  // Each free selector gets an identity of its own: the address of its callable's state.
  auto id = std::make_shared<int>(0);
  target_ = nullptr;
  const void* key = id.get();
  std::memcpy(methodBytes_.data(), &key, sizeof(key));
  call_ = [id, f = std::move(call_)](const TTEvent& e) { f(e); };
}

bool TTEventDispatcher::AddEventListener(const std::string& eventType, const TTListenerSelector& sel) {
  if (eventType.empty()) return false;
  if (HasEventListener(eventType, sel)) engine::Log::Warn("重复监听！type={}", eventType);
  std::shared_ptr<ListenerList>& list = m_dictListeners[eventType];
  if (!list) list = std::make_shared<ListenerList>();
  list->push_back(TTPairOfListenerAndSelector{sel.target(), sel});
  return true;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
  auto it = m_dictListeners.find(eventType);
  if (it == m_dictListeners.end()) return false;
  for (const auto& p : *it->second) {
    if (p.selector == sel) return true;
  }
  return false;
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
  if (!HasEventListener(eventType, sel)) return false;
  ListenerList& list = *m_dictListeners[eventType];
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->selector == sel) {
      list.erase(it);
      break;
    }
  }
  return true;
}

void TTEventDispatcher::RemoveAllWithTarget(const void* target, const std::string& text) {
  for (auto& [name, list] : m_dictListeners) {
    for (size_t i = list->size(); i-- > 0;) {
      if ((*list)[i].listener == target) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  engine::Log::Info("removeAllEventListenersWithTarget by {}", text);
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
  if (eventType.empty()) {
    m_dictListeners.clear();
    return true;
  }
  auto it = m_dictListeners.find(eventType);
  if (it != m_dictListeners.end()) it->second->clear();
  return false;
}

int TTEventDispatcher::DispatchEvent(const std::string& eventType, std::shared_ptr<ITTEventData> data) {
  return DispatchEvent(TTEvent(eventType, std::move(data)));
}

int TTEventDispatcher::DispatchEvent(const TTEvent& e) {
  auto it = m_dictListeners.find(e.eventType);
  if (it == m_dictListeners.end()) return 0;
  // Our own reference: listeners may add names, remove entries or clear the map while we walk.
  const std::shared_ptr<ListenerList> list = it->second;
  const int n = static_cast<int>(list->size());
  for (int i = n - 1; i >= 0; --i) {
    if (i >= static_cast<int>(list->size())) break;
    const TTListenerSelector sel = (*list)[static_cast<size_t>(i)].selector;  // the call may change the list
    sel(e);
  }
  return n;
}

int TTEventDispatcher::ListenerCount(const std::string& eventType) const {
  auto it = m_dictListeners.find(eventType);
  return it == m_dictListeners.end() ? 0 : static_cast<int>(it->second->size());
}

}  // namespace brevo
