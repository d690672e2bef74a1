#include "engine/assets/TemplateCache.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"

#include <cstdint>
#include <cstdlib>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using Parsed = std::shared_ptr<const Json>;

// As deep as the builder nests templates.
constexpr std::size_t MAX_PRELOAD_DEPTH = 16;

// A parse under way, for the threads that ask for the same path meanwhile.
struct Loading {
  std::promise<Parsed> done;
  std::shared_future<Parsed> result = done.get_future().share();
};

struct CacheState {
  std::mutex mutex;
  std::unordered_map<std::string, Parsed> entries;
  std::unordered_map<std::string, std::shared_ptr<Loading>> loading;
  // Counts the clears, so that a parse begun before one is not stored after it.
  std::uint64_t generation = 0;
  // Joined when the cache goes at exit, so no worker outlives what it reads.
  std::vector<std::future<void>> preloads;
};

CacheState& State() {
  static CacheState state;
  return state;
}

void CollectNested(const Json& node, std::vector<std::string>& out) {
  if (node.is_array()) {
    for (const Json& item : node) CollectNested(item, out);
    return;
  }
  if (!node.is_object()) return;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) out.push_back(it->get<std::string>());
  if (auto it = node.find("children"); it != node.end()) CollectNested(*it, out);
}

void PreloadTree(const std::string& path) {
  std::set<std::string> seen;
  std::vector<std::string> level{path};
  for (std::size_t depth = 0; depth <= MAX_PRELOAD_DEPTH && !level.empty(); ++depth) {
    std::vector<std::string> next;
    for (const std::string& p : level) {
      if (!seen.insert(p).second) continue;
      if (Parsed doc = TemplateCache::Get(p)) CollectNested(*doc, next);
    }
    level = std::move(next);
  }
}

}  // namespace

Parsed TemplateCache::Get(const std::string& path) {
  CacheState& s = State();
  std::shared_ptr<Loading> mine;
  std::shared_future<Parsed> other;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.entries.find(path); it != s.entries.end()) return it->second;
    if (auto it = s.loading.find(path); it != s.loading.end()) {
      other = it->second->result;
    } else {
      generation = s.generation;
      mine = std::make_shared<Loading>();
      s.loading.emplace(path, mine);
    }
  }
  if (!mine) return other.get();
  // Read outside the lock; whoever asks for the same path meanwhile waits for this parse.
  Parsed shared;
  try {
    auto parsed = Resources::LoadJson(path);
    if (parsed) shared = std::make_shared<const Json>(std::move(*parsed));
  } catch (...) {
    shared = nullptr;
  }
  {
    std::lock_guard lock(s.mutex);
    // After a clear the path may already be loading again, for a parse of its own.
    if (auto it = s.loading.find(path); it != s.loading.end() && it->second == mine) s.loading.erase(it);
    if (shared && generation == s.generation) shared = s.entries.emplace(path, std::move(shared)).first->second;
  }
  mine->done.set_value(shared);
  return shared;
}

void TemplateCache::Preload(const std::string& path) {
  if constexpr (!WORKER_THREADS) return;  // parsed when asked for
  CacheState& s = State();
  // A preload still running when the program ends would read the asset folders as they are torn
  // down; registered after they were made, this runs before they go.
  static const bool joinAtExit = std::atexit([] { TemplateCache::WaitForPreloads(); }) == 0;
  (void)joinAtExit;
  std::lock_guard lock(s.mutex);
  std::erase_if(s.preloads, [](std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  try {
    s.preloads.push_back(std::async(std::launch::async, PreloadTree, path));
  } catch (const std::system_error& e) {
    Log::Warn("TemplateCache: no worker to preload {} ({}); it is parsed when asked for", path, e.what());
  }
}

void TemplateCache::WaitForPreloads() {
  CacheState& s = State();
  std::vector<std::future<void>> running;
  {
    std::lock_guard lock(s.mutex);
    running.swap(s.preloads);
  }
  for (std::future<void>& f : running) f.wait();
}

void TemplateCache::Put(const std::string& path, std::shared_ptr<const Json> doc) {
  if (!doc) return;
  CacheState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.loading.count(path)) return;
  s.entries.emplace(path, std::move(doc));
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
  std::unordered_map<std::string, Parsed> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.entries);
    s.loading.clear();
    ++s.generation;
  }
  // Freeing a few hundred parsed documents costs more than the rest of a level change's clean-up;
  // the documents are immutable and no longer reachable from the cache, so a worker frees them
  // (or drops its share, where a scene still holds one) while the frame goes on.
  if constexpr (!WORKER_THREADS) return;
  if (dropped.empty()) return;
  static const bool joinAtExit = std::atexit([] { TemplateCache::WaitForPreloads(); }) == 0;
  (void)joinAtExit;
  auto owned = std::make_shared<std::unordered_map<std::string, Parsed>>(std::move(dropped));
  std::lock_guard lock(s.mutex);
  std::erase_if(s.preloads, [](std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  try {
    s.preloads.push_back(std::async(std::launch::async, [owned = std::move(owned)]() mutable { owned.reset(); }));
  } catch (const std::system_error&) {
    // No worker to be had: `owned` is freed here instead, when the lambda that held it goes.
  }
}

}  // namespace engine
