#pragma once
// What every fuzz target shares: the input as text, logs turned off (the readers log each fault
// they find, which at thousands of inputs a second is only noise), a scratch folder that is the
// only place a target writes to, and a failed property check that libFuzzer reports like a crash,
// saving the input that caused it.
#include "engine/platform/Clock.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace brevo::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Before the first log line: the log reads its level once, when it starts.
inline void QuietLogs() { setenv("BREVO_LOG", "off", 0); }

// Quiet logs and one fixed time, so that an input takes the same path (trial expiries, day counts)
// on every run.
inline void QuietAtFixedTime() {
  QuietLogs();
  engine::Clock::Fix(engine::Clock::LocalMillisOf(2026, 12, 22, 10));
}

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz property failed: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A fresh folder under $TMPDIR (the runner points it into the build tree), removed at exit. The
// path is never freed: the exit handler that removes the folder runs after static destructors
// registered later would have run.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path* const DIR = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "brevo-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) Fail("cannot make a scratch folder", tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*DIR, ec);
    });
    return new std::filesystem::path(tmpl);
  }();
  return *DIR;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write a scratch file", path.string());
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace brevo::fuzz
