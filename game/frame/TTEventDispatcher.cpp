#include "game/frame/TTEventDispatcher.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>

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
  return Register(eventType, sel) != 0;
}

std::uint64_t TTEventDispatcher::Register(const std::string& eventType, const TTListenerSelector& sel) {
  if (eventType.empty()) return 0;
  // The warning's text is fixed: log readers and tests match it as it stands.
  if (HasEventListener(eventType, sel)) engine::Log::Warn("重复监听！type={}", eventType);
  std::shared_ptr<ListenerList>& list = m_dictListeners[eventType];
  if (!list) list = std::make_shared<ListenerList>();
  // Names that are never dispatched would otherwise keep the registrations of dead listeners.
  if (dispatchDepth == 0) std::erase_if(*list, [](const auto& p) { return !Counts(p); });
  const std::uint64_t id = nextId++;
  list->push_back(TTPairOfListenerAndSelector{sel.target(), sel, id, false});
  return id;
}

bool TTEventDispatcher::HasEventListener(const std::string& eventType, const TTListenerSelector& sel) const {
  auto it = m_dictListeners.find(eventType);
  if (it == m_dictListeners.end()) return false;
  return std::any_of(it->second->begin(), it->second->end(),
                     [&](const auto& p) { return Counts(p) && p.selector == sel; });
}

bool TTEventDispatcher::RemoveEventListener(const std::string& eventType, const TTListenerSelector& sel) {
  auto it = m_dictListeners.find(eventType);
  if (it == m_dictListeners.end()) return false;
  ListenerList& list = *it->second;
  // A dead entry may carry the address of a newer object: it never stands for a live one.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Counts(list[i]) && list[i].selector == sel) {
      Retire(list, i);
      return true;
    }
  }
  return false;
}

void TTEventDispatcher::Unregister(const std::string& eventType, std::uint64_t id) {
  auto it = m_dictListeners.find(eventType);
  if (it == m_dictListeners.end()) return;
  ListenerList& list = *it->second;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) {
      if (!list[i].removed) Retire(list, i);
      return;
    }
  }
}

void TTEventDispatcher::RemoveAllWithTarget(const void* target, const std::string& text) {
  for (auto& [name, list] : m_dictListeners) {
    for (std::size_t i = list->size(); i-- > 0;) {
      if (!(*list)[i].removed && (*list)[i].listener == target) Retire(*list, i);
    }
  }
  engine::Log::Info("removeAllEventListenersWithTarget by {}", text);
}

bool TTEventDispatcher::RemoveAllEventListeners(const std::string& eventType) {
  if (eventType.empty()) {
    // A running dispatch still holds its list: what it has not reached yet must stay silent.
    if (dispatchDepth > 0) {
      for (auto& [name, list] : m_dictListeners) {
        for (auto& p : *list) p.removed = true;
      }
    }
    m_dictListeners.clear();
    return true;
  }
  auto it = m_dictListeners.find(eventType);
  if (it != m_dictListeners.end()) {
    if (dispatchDepth > 0) {
      for (auto& p : *it->second) p.removed = true;
      sweepPending = true;
    } else {
      it->second->clear();
    }
  }
  return false;
}

void TTEventDispatcher::Retire(ListenerList& list, std::size_t index) {
  if (dispatchDepth > 0) {
    list[index].removed = true;
    sweepPending = true;
  } else {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void TTEventDispatcher::Sweep() {
  sweepPending = false;
  for (auto& [name, list] : m_dictListeners) {
    std::erase_if(*list, [](const auto& p) { return !Counts(p); });
  }
}

int TTEventDispatcher::DispatchEvent(const std::string& eventType, std::shared_ptr<ITTEventData> data) {
  return DispatchEvent(TTEvent(eventType, std::move(data)));
}

int TTEventDispatcher::DispatchEvent(const TTEvent& e) {
  auto it = m_dictListeners.find(e.eventType);
  if (it == m_dictListeners.end()) return 0;
  // Our own reference: listeners may add names, remove entries or clear the map while we walk.
  const std::shared_ptr<ListenerList> list = it->second;
  // Entries are only marked while any dispatch runs, so positions below `end` stay put; what is
  // added meanwhile lands behind them and waits for the next dispatch.
  const std::size_t end = list->size();
  const int n = static_cast<int>(std::count_if(list->begin(), list->end(), Counts));
  if (n == 0) {
    if (end != 0 && dispatchDepth == 0) Sweep();
    return 0;
  }
  ++dispatchDepth;
  for (std::size_t i = end; i-- > 0;) {
    TTPairOfListenerAndSelector& p = (*list)[i];
    if (p.removed) continue;
    switch (p.selector.TargetLife()) {
      case TTListenerSelector::Life::Gone:
        p.removed = true;
        sweepPending = true;
        continue;
      case TTListenerSelector::Life::Closing:
        continue;
      case TTListenerSelector::Life::Alive:
        break;
    }
    const TTListenerSelector sel = p.selector;  // the call may add entries and move the list
    sel(e);
  }
  if (--dispatchDepth == 0 && sweepPending) Sweep();
  return n;
}

int TTEventDispatcher::ListenerCount(const std::string& eventType) const {
  auto it = m_dictListeners.find(eventType);
  if (it == m_dictListeners.end()) return 0;
  return static_cast<int>(std::count_if(it->second->begin(), it->second->end(), Counts));
}

}  // namespace brevo
