#pragma once
// A list of listeners for a control's event (a button's click, a toggle's change). Listeners may
// add or remove listeners, or destroy the control, while the event runs: it calls a copy.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    listeners_.emplace_back(++nextId_, std::move(fn));
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy) {
      if (fn) fn(args...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace engine
