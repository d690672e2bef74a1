#include "engine/platform/DataDir.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Browser.hpp"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string current;
}

std::string DataDir::DefaultDir() {
  // In a page only this folder is kept in the browser's storage.
  if constexpr (Browser::IN_BROWSER) return Browser::STORE_FOLDER;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brevo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/brevo";
  return "brevo-data";
}

void DataDir::Set(const std::string& dir) {
  current = dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error("cannot create the data folder {}: {}", dir, ec.message());
}

const std::string& DataDir::Get() {
  if (current.empty()) Set(DefaultDir());
  return current;
}

std::string DataDir::File(const std::string& name) { return (std::filesystem::path(Get()) / name).string(); }

}  // namespace engine
