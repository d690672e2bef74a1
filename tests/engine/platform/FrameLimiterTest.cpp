// The frame cap on a clock of the test's own: what it sleeps is what it would sleep for real.
#include "engine/platform/FrameLimiter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A loop whose frames each take `work` seconds, capped by a limiter sleeping on the fake clock.
struct FakeLoop {
  double clock = 100.0;
  std::vector<double> sleeps;
  engine::FrameLimiter limiter;
  explicit FakeLoop(int fps)
      : limiter(fps, [this] { return clock; }, [this](double s) {
          sleeps.push_back(s);
          clock += s;
        }) {}
  // Runs n frames and returns the frames per second they made.
  double Run(int n, double work) {
    const double start = clock;
    for (int i = 0; i < n; ++i) {
      clock += work;
      limiter.Wait();
    }
    return n / (clock - start);
  }
};

TEST(FrameLimiterTest, QuickFramesAreHeldToTheCap) {
  struct Case {
    int fps;
    double work;
    double expected;  // frames per second made
  };
  for (const Case c : {Case{60, 0.002, 60.0}, Case{30, 0.010, 30.0}, Case{144, 0.001, 144.0}}) {
    FakeLoop loop(c.fps);
    loop.Run(1, c.work);  // the first frame sets the schedule
    EXPECT_NEAR(loop.Run(600, c.work), c.expected, c.expected * 0.01) << c.fps << " fps";
  }
}

TEST(FrameLimiterTest, SlowFramesAreNotHeldAndALateFrameDoesNotMakeTheNextOnesRush) {
  FakeLoop loop(60);
  EXPECT_NEAR(loop.Run(60, 0.030), 1.0 / 0.030, 0.5);
  EXPECT_TRUE(loop.sleeps.empty());
  // Back to quick frames after a slow stretch: held to 60 at once, not faster to catch up.
  loop.Run(1, 0.002);
  const std::size_t before = loop.sleeps.size();
  EXPECT_NEAR(loop.Run(120, 0.002), 60.0, 0.6);
  EXPECT_EQ(loop.sleeps.size() - before, 120u);
}

TEST(FrameLimiterTest, NoCapNeverSleeps) {
  FakeLoop loop(0);
  loop.Run(100, 0.0001);
  EXPECT_TRUE(loop.sleeps.empty());
}

}  // namespace
