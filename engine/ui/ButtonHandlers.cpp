#include "engine/ui/ButtonHandlers.hpp"

#include "engine/core/Log.hpp"

#include <map>

namespace engine {

namespace {

std::map<std::string, ButtonHandlers::Handler, std::less<>>& Table() {
  static std::map<std::string, ButtonHandlers::Handler, std::less<>> table;
  return table;
}

}  // namespace

void ButtonHandlers::Add(std::string name, Handler handler) { Table()[std::move(name)] = std::move(handler); }

bool ButtonHandlers::Has(std::string_view name) { return Table().find(name) != Table().end(); }

bool ButtonHandlers::Remove(std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  Table().erase(it);
  return true;
}

bool ButtonHandlers::Invoke(std::string_view name, GameObject* from, bool value) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    Log::Warn("button handler {} is not registered (object {})", name, from ? from->name() : "none");
    return false;
  }
  // Copy: the handler may replace the table entry or destroy the object it was called for.
  const Handler handler = it->second;
  if (!handler(from, value)) {
    Log::Warn("button handler {}: no component of its class on {} or above it", name, from ? from->name() : "none");
    return false;
  }
  return true;
}

}  // namespace engine
