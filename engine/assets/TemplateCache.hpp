#pragma once
// Parsed object templates by path, so that a template instantiated many times (fruit, effects,
// dialogs) is read and parsed once. Safe to use from the scene loader's worker thread.
//
// A path is parsed by one thread at a time: a Get of a path that another thread is parsing waits
// for that parse instead of parsing it again. Preload uses this to parse on a worker what the main
// thread is about to ask for (the next level once the clean-up before it has run).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class TemplateCache {
 public:
  // The parsed template, loaded on first use; nullptr (with the error logged) when the file is
  // missing or not JSON. Failures are not cached, so a fixed file is picked up on the next call.
  static std::shared_ptr<const nlohmann::ordered_json> Get(const std::string& path);
  // Parses `path` and every template it nests (at any depth) into the cache on a worker.
  static void Preload(const std::string& path);
  // Waits for every Preload begun so far.
  static void WaitForPreloads();
  static bool Contains(const std::string& path);
  static std::size_t size();
  // Keeps a document parsed elsewhere (from the same file, with Resources::LoadJson) under its
  // path, so that nobody parses it again; a path already cached or being parsed keeps its own.
  static void Put(const std::string& path, std::shared_ptr<const nlohmann::ordered_json> doc);
  // Drops every template; a parse still running when this is called is not kept.
  static void Clear();
};

}  // namespace engine
