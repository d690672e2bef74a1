#pragma once
// Engine-wide logging at three levels. Messages are fmt format strings; the game's fixed texts are
// passed as they are and values appended, so a log line reads "<fixed text><values>".
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  // Lowest level written to the console (default Warn, so that a player sees only what went wrong;
  // BREVO_LOG=debug|info|warn|error overrides). The log file always takes every level.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Also append every line to this file ("" stops it).
  static void SetFile(const std::string& path);

  // Tests capture lines to check the fixed texts. Captured lines are "<level>: <text>".
  static void StartCapture();
  static std::string StopCapture();
  static bool Captured(std::string_view needle);
};

}  // namespace engine
