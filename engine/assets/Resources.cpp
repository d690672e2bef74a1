#include "engine/assets/Resources.hpp"

#include "engine/assets/TemplateBuilder.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Log.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string& Root() {
  static std::string root = BREVO_ASSETS_DIR;
  return root;
}

const char* const kTextExtensions[] = {".json", ".txt", "", nullptr};

}  // namespace

// Cached templates belong to the old folder.
void Resources::SetRoot(const std::string& dir) {
  Root() = dir;
  TemplateCache::Clear();
}
const std::string& Resources::root() { return Root(); }

std::string Resources::Resolve(const std::string& path, const char* const* extensions) {
  if (path.empty() || path.find("..") != std::string::npos) return "";
  const std::filesystem::path base = std::filesystem::path(Root()) / path;
  for (const char* const* ext = extensions; *ext; ++ext) {
    std::filesystem::path candidate = base;
    candidate += *ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return "";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  const std::string file = Resolve(path, kTextExtensions);
  if (file.empty()) {
    Log::Error("resource not found: {}", path);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("resource unreadable: {}", path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  try {
    return nlohmann::ordered_json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error("resource {} is not valid JSON: {}", path, e.what());
    return std::nullopt;
  }
}

GameObject* Resources::Instantiate(const std::string& templatePath, Transform* parent) {
  auto doc = TemplateCache::Get(templatePath);
  if (!doc) {
    Log::Error("Instantiate failed, no usable template: {}", templatePath);
    return nullptr;
  }
  TemplateBuilder builder(templatePath);
  return builder.Instantiate(*doc, parent);
}

void Resources::UnloadUnused() { TemplateCache::Clear(); }

}  // namespace engine
