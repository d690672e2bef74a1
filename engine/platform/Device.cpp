#include "engine/platform/Device.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Per-engine answers: the window's size and what tests forced.
struct DeviceState : EngineService {
  int screenWidth = Device::DEFAULT_SCREEN_WIDTH;
  int screenHeight = Device::DEFAULT_SCREEN_HEIGHT;
  std::optional<int> memoryMB;
  std::optional<std::string> language;
};

DeviceState* State() {
  Engine* e = Engine::TryGet();
  return e ? &e->Service<DeviceState>() : nullptr;
}

int MemoryFromSysconf() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024LL));
}

int MemoryFromProc() {
  std::ifstream in("/proc/meminfo");
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  return Device::ParseMemInfoMB(text.str());
}

}  // namespace

int Device::SystemMemoryMB() {
  if (DeviceState* s = State(); s && s->memoryMB) return *s->memoryMB;
  if (const int mb = MemoryFromSysconf(); mb > 0) return mb;
  const int mb = MemoryFromProc();
  if (mb <= 0) Log::Warn("device memory unknown; answering 0 MB");
  return mb;
}

int Device::ScreenWidth() {
  DeviceState* s = State();
  return s ? s->screenWidth : DEFAULT_SCREEN_WIDTH;
}

int Device::ScreenHeight() {
  DeviceState* s = State();
  return s ? s->screenHeight : DEFAULT_SCREEN_HEIGHT;
}

void Device::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warn("screen size ignored: {}x{}", width, height);
    return;
  }
  if (DeviceState* s = State()) {
    s->screenWidth = width;
    s->screenHeight = height;
  }
}

std::string Device::SystemLanguage() {
  if (DeviceState* s = State(); s && s->language) return *s->language;
  // The POSIX order of precedence for the messages category.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageOfLocale(value);
  }
  return "English";
}

void Device::OverrideMemoryMB(std::optional<int> memoryMB) {
  if (DeviceState* s = State()) s->memoryMB = memoryMB;
}

void Device::OverrideLanguage(std::optional<std::string> language) {
  if (DeviceState* s = State()) s->language = std::move(language);
}

int Device::ParseMemInfoMB(std::string_view meminfo) {
  constexpr std::string_view KEY = "MemTotal:";
  std::size_t at = meminfo.find(KEY);
  // Only a key at the start of a line counts.
  while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n') at = meminfo.find(KEY, at + 1);
  if (at == std::string_view::npos) return 0;
  at += KEY.size();
  while (at < meminfo.size() && (meminfo[at] == ' ' || meminfo[at] == '\t')) ++at;
  long long kb = 0;
  bool digits = false;
  for (; at < meminfo.size() && meminfo[at] >= '0' && meminfo[at] <= '9'; ++at) {
    kb = kb * 10 + (meminfo[at] - '0');
    digits = true;
    if (kb > (1LL << 50)) return 0;
  }
  return digits ? static_cast<int>(kb / 1024) : 0;
}

std::string Device::LanguageOfLocale(std::string_view locale) {
  const bool chinese = locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
                       (locale[1] == 'h' || locale[1] == 'H');
  return chinese ? "Chinese" : "English";
}

}  // namespace engine
