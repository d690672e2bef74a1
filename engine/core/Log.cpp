/*
 * Sends each message to a console logger, an optional file logger and an optional in-memory
 * capture. All three live in one state object, and the public functions hold its mutex while they
 * use it, so none of them may call another. The level set here filters the console alone.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool capturing = false;
  std::string captured;

  LogState() {
    console = spdlog::stderr_color_mt("brevo");
    console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    console->set_level(spdlog::level::warn);
    // The environment variable, when set, overrides the warn default.
    if (const char* env = std::getenv("BREVO_LOG")) {
      console->set_level(spdlog::level::from_str(env));
    }
  }
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Levels without a counterpart fold into the nearest end: trace becomes Debug, critical and off
// become Error.
LogLevel FromSpd(spdlog::level::level_enum l) {
  switch (l) {
    case spdlog::level::trace:
    case spdlog::level::debug: return LogLevel::Debug;
    case spdlog::level::info: return LogLevel::Info;
    case spdlog::level::warn: return LogLevel::Warn;
    default: return LogLevel::Error;
  }
}

const char* Name(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The text is passed as an argument, so braces in it are not read as format fields.
  s.console->log(ToSpd(level), "{}", text);
  if (s.file) s.file->log(ToSpd(level), "{}", text);
  // Capture ignores the console level: a Debug message the console drops is still kept as "debug:
  // text".
  if (s.capturing) {
    s.captured += Name(level);
    s.captured += ": ";
    s.captured += text;
    s.captured += '\n';
  }
}

void Log::SetLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console->set_level(ToSpd(level));
}

LogLevel Log::Level() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return FromSpd(s.console->level());
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.reset();
  // spdlog refuses a second logger of the same name, so the old one leaves the registry before the
  // new one is made.
  spdlog::drop("brevo_file");
  if (path.empty()) return;
  try {
    s.file = spdlog::basic_logger_mt("brevo_file", path);
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.file->set_level(spdlog::level::debug);
    // Debug lines may wait in the buffer until a message of info or above flushes them.
    s.file->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& e) {
    // Goes straight to the console logger, because Write would lock the mutex already held here.
    // The file logger stays null and logging continues without it.
    s.console->error("cannot open log file {}: {}", path, e.what());
  }
}

void Log::StartCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.capturing = true;
  // Needed because StopCapture moves the string out, which leaves its contents unspecified.
  s.captured.clear();
}

std::string Log::StopCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.capturing = false;
  return std::move(s.captured);
}

// Searches the level prefixes too, so a needle can be "error: " plus text. Ask before StopCapture
// takes the text away.
bool Log::Captured(std::string_view needle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.captured.find(needle) != std::string::npos;
}

}  // namespace engine
