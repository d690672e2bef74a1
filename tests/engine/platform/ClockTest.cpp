#include "engine/platform/Clock.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>

namespace {

using engine::Clock;

constexpr std::int64_t DAY_MS = 86'400'000;
constexpr std::int64_t HOUR_MS = 3'600'000;

// A fixed clock is process-wide state: every test puts the system clock back.
class ClockTest : public brevo::test::EngineTest {
 protected:
  void TearDown() override {
    Clock::Reset();
    EngineTest::TearDown();
  }
};

std::int64_t DayOf(std::int64_t localMillis) { return localMillis / DAY_MS; }

TEST_F(ClockTest, AdvancingAcrossLocalMidnightChangesTheDay) {
  Clock::Fix(Clock::LocalMillisOf(2026, 12, 31, 23, 59, 30), 8 * 3600);
  const std::int64_t before = DayOf(Clock::NowLocalMillis());
  Clock::Advance(29'999);
  EXPECT_EQ(DayOf(Clock::NowLocalMillis()), before);
  Clock::Advance(1);
  EXPECT_EQ(DayOf(Clock::NowLocalMillis()), before + 1);
  EXPECT_EQ(Clock::NowLocalMillis(), Clock::LocalMillisOf(2027, 1, 1));
}

TEST_F(ClockTest, LocalMillisOfRoundTripsThroughTheCalendar) {
  const struct {
    int y, mo, d, h, mi, s, ms;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},     {1969, 12, 31, 23, 59, 59, 999}, {2000, 2, 29, 12, 0, 0, 0},
      {2024, 2, 29, 23, 59, 59, 1}, {2026, 12, 22, 20, 43, 42, 500}, {2100, 3, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::int64_t ms = Clock::LocalMillisOf(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    // Read back as a plain calendar value (no zone): the same fields come out.
    const std::int64_t floorSec = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const std::time_t t = static_cast<std::time_t>(floorSec);
    std::tm tm{};
    gmtime_r(&t, &tm);
    EXPECT_EQ(tm.tm_year + 1900, c.y);
    EXPECT_EQ(tm.tm_mon + 1, c.mo);
    EXPECT_EQ(tm.tm_mday, c.d);
    EXPECT_EQ(tm.tm_hour, c.h);
    EXPECT_EQ(tm.tm_min, c.mi);
    EXPECT_EQ(tm.tm_sec, c.s);
    EXPECT_EQ(ms - floorSec * 1000, c.ms);
  }
  EXPECT_EQ(Clock::LocalMillisOf(1970, 1, 2), DAY_MS);
}

TEST_F(ClockTest, FixAdvanceAndReset) {
  Clock::Fix(1'000, -5 * 3600);
  EXPECT_TRUE(Clock::fixed());
  EXPECT_EQ(Clock::NowLocalMillis(), 1'000);
  EXPECT_EQ(Clock::UtcOffsetSeconds(), -5 * 3600);
  Clock::Advance(12 * HOUR_MS);
  EXPECT_EQ(Clock::NowLocalMillis(), 1'000 + 12 * HOUR_MS);
  EXPECT_EQ(Clock::UtcOffsetSeconds(), -5 * 3600);

  Clock::Reset();
  EXPECT_FALSE(Clock::fixed());
  // Back on the system clock: UTC plus the zone's offset, give or take the time between reads.
  using namespace std::chrono;
  const std::int64_t utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::int64_t local = Clock::NowLocalMillis() - Clock::UtcOffsetSeconds() * 1000;
  EXPECT_LT(std::llabs(local - utc), 60'000);
}

TEST_F(ClockTest, AdvanceWithoutFixStartsFromNowAndGoesTwelveHoursAhead) {
  const std::int64_t now = Clock::NowLocalMillis();
  Clock::Advance(12 * HOUR_MS);
  ASSERT_TRUE(Clock::fixed());
  const std::int64_t ahead = Clock::NowLocalMillis() - now;
  EXPECT_GE(ahead, 12 * HOUR_MS);
  EXPECT_LT(ahead, 12 * HOUR_MS + 60'000);
  // Stopped: reading again does not move it.
  EXPECT_EQ(Clock::NowLocalMillis(), now + ahead);
}

// --start-time: a date and time a person types, or nothing at all.
TEST_F(ClockTest, ParseLocalTakesADateWithMinutesOrSecondsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> millis;
  };
  const Case cases[] = {
      {"2026-03-02 10:00", Clock::LocalMillisOf(2026, 3, 2, 10, 0)},
      {"2026-03-02T10:00:59", Clock::LocalMillisOf(2026, 3, 2, 10, 0, 59)},
      {"2028-02-29 23:59", Clock::LocalMillisOf(2028, 2, 29, 23, 59)},
      {"2026-02-29 10:00", std::nullopt},  // not a leap year
      {"2026-13-01 10:00", std::nullopt},
      {"2026-03-02 24:00", std::nullopt},
      {"2026-03-02 10:60", std::nullopt},
      {"2026-03-02 10:00:", std::nullopt},
      {"2026-03-02 10:00 tomorrow", std::nullopt},
      {"2026-03-02", std::nullopt},
      {"2026-03-02_10:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Clock::ParseLocal(c.text), c.millis);
  }
}

}  // namespace
