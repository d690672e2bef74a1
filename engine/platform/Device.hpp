#pragma once
// What the game asks about the machine it runs on: memory, screen size and language. Tests
// override each answer; overrides and the screen size belong to the current engine, so every new
// engine starts from the real machine and the default screen.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  // Portrait phone size used until the window reports its real size.
  static constexpr int DEFAULT_SCREEN_WIDTH = 540;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 960;

  // Physical memory in MB (sysconf, else /proc/meminfo; 0 when neither answers).
  static int SystemMemoryMB();
  static int ScreenWidth();
  static int ScreenHeight();
  // The window code reports its drawable size here.
  static void SetScreenSize(int width, int height);
  // "Chinese" when the locale (LC_ALL, then LC_MESSAGES, then LANG) starts with "zh", else "English".
  static std::string SystemLanguage();

  // Tests: std::nullopt returns to the real answer.
  static void OverrideMemoryMB(std::optional<int> memoryMB);
  static void OverrideLanguage(std::optional<std::string> language);

  // Parsing helpers, public so that tests can feed them text.
  // MemTotal of a /proc/meminfo text in MB (0 when absent).
  static int ParseMemInfoMB(std::string_view meminfo);
  // The language a locale name such as "zh_CN.UTF-8" stands for.
  static std::string LanguageOfLocale(std::string_view locale);
};

}  // namespace engine
