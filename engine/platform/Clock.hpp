#pragma once
// The game's clock: local-clock milliseconds, i.e. the device's local wall-clock date and time read
// as a plain calendar value, counted from 1970-01-01 00:00 (UTC time plus the current time-zone
// offset). Tests fix or move it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class Clock {
 public:
  static std::int64_t NowLocalMillis();
  // Seconds east of UTC of the local time zone now (fixed clocks keep the offset they were given).
  static std::int64_t UtcOffsetSeconds();

  // Tests: stop the clock at a local-clock value; Advance moves it; Reset returns to the system clock.
  static void Fix(std::int64_t localMillis, std::int64_t utcOffsetSeconds = 0);
  static void Advance(std::int64_t millis);
  static void Reset();
  static bool fixed();

  // Local-clock milliseconds of a calendar date and time (no time zone involved).
  static std::int64_t LocalMillisOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                    int millis = 0);
  // "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a 'T' may stand for the space) as local-clock
  // milliseconds; nullopt for anything else, an impossible date included.
  static std::optional<std::int64_t> ParseLocal(std::string_view text);
};

}  // namespace engine
