#include "engine/assets/TemplateCache.hpp"

#include "engine/assets/Resources.hpp"

#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct CacheState {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> entries;
};

CacheState& State() {
  static CacheState state;
  return state;
}

}  // namespace

std::shared_ptr<const nlohmann::ordered_json> TemplateCache::Get(const std::string& path) {
  CacheState& s = State();
  {
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(path);
    if (it != s.entries.end()) return it->second;
  }
  // Read outside the lock: two threads asking at once both parse, and the first one stored wins.
  auto parsed = Resources::LoadJson(path);
  if (!parsed) return nullptr;
  auto shared = std::make_shared<const nlohmann::ordered_json>(std::move(*parsed));
  std::lock_guard lock(s.mutex);
  return s.entries.emplace(path, std::move(shared)).first->second;
}

bool TemplateCache::Contains(const std::string& path) {
  CacheState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.count(path) != 0;
}

std::size_t TemplateCache::size() {
  CacheState& s = State();
  std::lock_guard lock(s.mutex);
  return s.entries.size();
}

void TemplateCache::Clear() {
  CacheState& s = State();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
}

}  // namespace engine
