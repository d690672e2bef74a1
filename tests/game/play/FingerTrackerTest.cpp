// The steering finger on its own, from touch to touch, without input or scene.
#include "game/play/FingerTracker.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brevo {
namespace {

constexpr glm::vec2 DOWN_AT{200.0f, 600.0f};

struct FingerCase {
  const char* name;
  GameStep downIn;  // the step when the finger went down
  GameStep moveIn;  // the step when it moved
  float dx;         // from where it went down
  bool starts;
  float offset;     // moveOffsetX afterwards
  bool touching;
};

void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }

class FingerTrackerTest : public ::testing::TestWithParam<FingerCase> {};

TEST_P(FingerTrackerTest, AMoveStartsTheRunOrSteersByTheStepItCameIn) {
  const FingerCase& c = GetParam();
  FingerTracker finger;
  finger.Began(DOWN_AT, c.downIn);
  EXPECT_EQ(finger.Moved(DOWN_AT + glm::vec2(c.dx, 3.0f), c.moveIn), c.starts);
  EXPECT_EQ(finger.moveOffsetX(), c.offset);
  EXPECT_EQ(finger.hasTouch(), c.touching);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FingerTrackerTest,
    ::testing::Values(FingerCase{"eight_pixels_do_not_start", GameStep::TapToStart, GameStep::TapToStart, 8, false, 0, true},
                      FingerCase{"nine_pixels_start", GameStep::TapToStart, GameStep::TapToStart, 9, true, 0, true},
                      FingerCase{"nine_to_the_left_start", GameStep::TapToStart, GameStep::TapToStart, -9, true, 0, true},
                      FingerCase{"a_move_steers", GameStep::Start, GameStep::Start, 6, false, 6, true},
                      FingerCase{"one_pixel_is_dead", GameStep::Start, GameStep::Start, 1, false, 0, true},
                      FingerCase{"down_outside_the_run_never_steers", GameStep::PreStart, GameStep::Start, 30, false,
                                 0, false},
                      FingerCase{"down_after_the_end_never_starts", GameStep::End, GameStep::TapToStart, 30, false, 0,
                                 false},
                      FingerCase{"a_move_outside_the_run_does_nothing", GameStep::Start, GameStep::Win, 30, false, 0,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FingerTrackerStepsTest, SmallMovesAreMeasuredFromWhereTheFingerWentDownAndLiftingStopsTheSteering) {
  FingerTracker finger;
  finger.Began(DOWN_AT, GameStep::TapToStart);
  EXPECT_FALSE(finger.Moved(DOWN_AT + glm::vec2(5.0f, 0.0f), GameStep::TapToStart));
  EXPECT_EQ(finger.lastTouchLocation(), glm::vec3(DOWN_AT, 0.0f));
  EXPECT_TRUE(finger.Moved(DOWN_AT + glm::vec2(10.0f, 0.0f), GameStep::TapToStart));
  EXPECT_EQ(finger.lastTouchLocation(), glm::vec3(DOWN_AT + glm::vec2(10.0f, 0.0f), 0.0f));
  // From the start drag on, each move counts from the last one.
  finger.Moved(DOWN_AT + glm::vec2(16.0f, 0.0f), GameStep::Start);
  EXPECT_EQ(finger.moveOffsetX(), 6.0f);
  finger.Ended();
  EXPECT_FALSE(finger.hasTouch());
  EXPECT_EQ(finger.moveOffsetX(), 0.0f);
  EXPECT_FALSE(finger.Moved(DOWN_AT + glm::vec2(40.0f, 0.0f), GameStep::Start));
  EXPECT_EQ(finger.moveOffsetX(), 0.0f);
}

}  // namespace
}  // namespace brevo
