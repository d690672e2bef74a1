#include "engine/assets/Resources.hpp"

#include "engine/assets/TemplateBuilder.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string& Root() {
  static std::string root = BREVO_ASSETS_DIR;
  return root;
}

// Folders searched after the root: assets made during the build (packed sprite atlases).
std::vector<std::string>& ExtraRoots() {
#ifdef BREVO_GENERATED_ASSETS_DIR
  static std::vector<std::string> roots{BREVO_GENERATED_ASSETS_DIR};
#else
  static std::vector<std::string> roots;
#endif
  return roots;
}

const char* const TEXT_EXTENSIONS[] = {".json", ".txt", "", nullptr};

}  // namespace

// Cached templates belong to the old folder; a preload still reading there ends first.
void Resources::SetRoot(const std::string& dir) {
  TemplateCache::WaitForPreloads();
  Root() = dir;
  TemplateCache::Clear();
}
const std::string& Resources::root() { return Root(); }

void Resources::AddSearchRoot(const std::string& dir) {
  auto& roots = ExtraRoots();
  if (std::find(roots.begin(), roots.end(), dir) == roots.end()) roots.push_back(dir);
}

std::string Resources::Resolve(const std::string& path, const char* const* extensions) {
  if (path.empty() || path.find("..") != std::string::npos) return "";
  auto tryRoot = [&](const std::string& root) -> std::string {
    const std::filesystem::path base = std::filesystem::path(root) / path;
    for (const char* const* ext = extensions; *ext; ++ext) {
      std::filesystem::path candidate = base;
      candidate += *ext;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
  };
  if (std::string found = tryRoot(Root()); !found.empty()) return found;
  for (const std::string& extra : ExtraRoots()) {
    if (std::string found = tryRoot(extra); !found.empty()) return found;
  }
  return "";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  const std::string file = Resolve(path, TEXT_EXTENSIONS);
  if (file.empty()) {
    Log::Error("resource not found: {}", path);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Error("resource unreadable: {}", path);
    return std::nullopt;
  }
  // Read at its size in one go: the start reads megabytes of levels, and a string stream would
  // copy each file through several growing buffers and once more at the end.
  std::string text;
  const std::streamoff size = in.tellg();
  if (size > 0 && in.seekg(0)) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // No size to go by, or a file that grew while it was read: the rest as it comes.
  if (in.good() && in.peek() != std::ifstream::traits_type::eof()) {
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
  }
  return text;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  try {
    return ParseJson<nlohmann::ordered_json>(*text);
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
