#include "engine/platform/Clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {
namespace {

struct FixedClock {
  std::int64_t localMillis;
  std::int64_t offset;
};
std::optional<FixedClock> fixedClock;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::int64_t Clock::UtcOffsetSeconds() {
  if (fixedClock) return fixedClock->offset;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

std::int64_t Clock::NowLocalMillis() {
  if (fixedClock) return fixedClock->localMillis;
  using namespace std::chrono;
  const std::int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return utcMs + UtcOffsetSeconds() * 1000;
}

void Clock::Fix(std::int64_t localMillis, std::int64_t utcOffsetSeconds) {
  fixedClock = FixedClock{localMillis, utcOffsetSeconds};
}

void Clock::Advance(std::int64_t millis) {
  if (!fixedClock) Fix(NowLocalMillis(), UtcOffsetSeconds());
  fixedClock->localMillis += millis;
}

void Clock::Reset() { fixedClock.reset(); }
bool Clock::fixed() { return fixedClock.has_value(); }

std::int64_t Clock::LocalMillisOf(int year, int month, int day, int hour, int minute, int second, int millis) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + millis;
}

std::optional<std::int64_t> Clock::ParseLocal(std::string_view text) {
  const std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
  char sep = 0;
  const int n = std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d%n:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used, &sec, &used);
  if (n < 6 || static_cast<std::size_t>(used) != s.size() || (sep != ' ' && sep != 'T')) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (y < 1970 || !date.ok() || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0) return std::nullopt;
  return LocalMillisOf(y, mo, d, h, mi, sec);
}

}  // namespace engine
