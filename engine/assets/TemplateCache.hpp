#pragma once
// Parsed object templates by path, so that a template instantiated many times (fruit, effects,
// dialogs) is read and parsed once. Safe to use from the scene loader's worker thread.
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
  static bool Contains(const std::string& path);
  static std::size_t size();
  static void Clear();
};

}  // namespace engine
