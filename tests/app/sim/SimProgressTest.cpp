// What a running `brevo sim` shows on a terminal and in a log.
#include "app/sim/SimProgress.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace brevo::app::sim;

RunOutcome Outcome(std::uint32_t seed, int levels, const std::string& failure = "") {
  RunOutcome r;
  r.seed = seed;
  for (int l = 1; l <= levels; ++l) r.lines.push_back({l, l != 2, 0, 0.0, {}, {}});
  r.failure = failure;
  return r;
}

TEST(SimProgress, TerminalRedrawsOneBarAndKeepsFailuresAboveIt) {
  std::ostringstream out;
  SimProgress p(out, true, 2, 6);
  p.Levels(3);
  p.SessionDone(Outcome(7, 1, "crashed (signal 11)"), 1);
  p.Levels(6);
  p.SessionDone(Outcome(8, 3), 2);
  p.Finish();
  const std::string text = out.str();
  EXPECT_NE(text.find("\r\033[K[###############...............]  50%  3/6 levels  0/2 runs done"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\033[Krun with seed 7 FAILED: crashed (signal 11)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[##############################] 100%  6/6 levels  2/2 runs done, 1 failed\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("seed 8"), std::string::npos) << "a sound run only moves the bar";
  EXPECT_EQ(text.back(), '\n');
}

TEST(SimProgress, ElsewhereOnePlainLinePerSession) {
  std::ostringstream out;
  SimProgress p(out, false, 2, 6);
  p.Levels(3);
  p.SessionDone(Outcome(8, 3), 1);
  p.SessionDone(Outcome(7, 1, "exited with code 3"), 2);
  p.Finish();
  EXPECT_EQ(out.str(), "run 1/2 (seed 8): 3 levels, 2 won\nrun 2/2 (seed 7): FAILED: exited with code 3\n");
}

}  // namespace
