// The steering step on its own: numbers in, numbers out, with no engine, scene or physics.
#include "game/play/BladeSteering.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

namespace brevo {
namespace {

constexpr float DT = 0.01f;
constexpr float EPS = 1e-4f;

float Yaw(float lat, float fwd) { return std::atan(lat / fwd) * 57.29578f; }

struct StepCase {
  const char* name;
  glm::vec3 velocity;  // the blade's velocity as the physics left it
  float x;             // the blade's world x
  float finger;        // moveOffsetX
  float friction;      // roadFriction
  float lat;           // expected lateral speed set
  float accel;         // expected xAccelerate afterwards
  std::optional<float> edgeX;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SteeringStepTest : public ::testing::TestWithParam<StepCase> {};

// Default tuning: forward 5, road +-1, friction 5, finger gain 3, reversal 2, limit 15.
TEST_P(SteeringStepTest, OneFrameGivesTheVelocityHeadingEdgeAndDistance) {
  const StepCase& c = GetParam();
  SteeringTuning tuning;
  tuning.roadFriction = c.friction;
  BladeSteering steering;
  const SteeringResult out = steering.Step(tuning, {c.velocity, c.x, c.finger, DT});

  EXPECT_NEAR(out.velocity.x, c.lat, EPS);
  EXPECT_EQ(out.velocity.y, c.velocity.y);
  EXPECT_EQ(out.velocity.z, tuning.forwardSpeed);
  EXPECT_NEAR(steering.xAccelerate(), c.accel, EPS);
  EXPECT_EQ(out.edgeX, c.edgeX);
  EXPECT_NEAR(out.yaw, Yaw(out.velocity.x, tuning.forwardSpeed), 1e-3f);
  EXPECT_NEAR(out.distance, std::sqrt(c.lat * c.lat + c.velocity.y * c.velocity.y + 25.0f) * DT, EPS);
  EXPECT_EQ(out.bendTurn, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringStepTest,
    ::testing::Values(
        // Friction opposes the drift.
        StepCase{"friction_slows_a_drift_right", {3, 0, 5}, 0, 0, 5, 3 - 5 * DT, -5, {}},
        StepCase{"friction_slows_a_drift_left", {-3, 0, 5}, 0, 0, 5, -3 + 5 * DT, 5, {}},
        // The finger adds its pixels times the gain to the acceleration.
        StepCase{"finger_gain_from_standstill", {0, 0, 5}, 0, 6, 5, 18 * DT, 18, {}},
        StepCase{"finger_with_the_drift", {1, 0, 5}, 0, 2, 5, 1 + (-5 + 6) * DT, 1, {}},
        // Pressing against the drift sets the reversal speed at once, then accelerates.
        StepCase{"reversal_to_the_right", {-3, 0, 5}, 0, 4, 5, 2 + (-5 + 12) * DT, 7, {}},
        StepCase{"reversal_to_the_left", {3, 0, 5}, 0, -4, 5, -2 + (5 - 12) * DT, -7, {}},
        StepCase{"reversal_of_a_small_drift", {-0.1f, 0, 5}, 0, 1.5f, 5, 2 + (-5 + 4.5f) * DT, -0.5f, {}},
        // The lateral speed stays within the limit either way.
        StepCase{"limit_to_the_right", {14.99f, 0, 5}, 0, 40, 5, 15, 115, {}},
        StepCase{"limit_to_the_left", {-14.99f, 0, 5}, 0, -40, 5, -15, -115, {}},
        // A blade at or past an edge goes back on it; a speed pushing outward becomes 0.
        StepCase{"past_the_right_edge_outward", {3, 0, 5}, 1.5f, 0, 0, 0, 0, 1.0f},
        StepCase{"past_the_left_edge_outward", {-3, 0, 5}, -1.5f, 0, 0, 0, 0, -1.0f},
        StepCase{"past_the_right_edge_inward", {-3, 0, 5}, 1.5f, 0, 0, -3, 0, 1.0f},
        StepCase{"past_the_left_edge_inward", {3, 0, 5}, -2.0f, 0, 0, 3, 0, -1.0f},
        StepCase{"on_the_right_edge", {3, 0, 5}, 1.0f, 0, 5, 0, -5, 1.0f},
        StepCase{"inside_the_road", {3, 0, 5}, 0.99f, 0, 0, 3, 0, {}},
        // Heading atan(lat / forward): 45 degrees when they are equal; the fall is kept and counted.
        StepCase{"heading_at_forty_five_degrees", {5, 0, 5}, 0, 0, 0, 5, 0, {}},
        StepCase{"falling_blade", {3, -2, 5}, 0, 0, 0, 3, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SteeringTest, WithoutDriftTheFingerTermBuildsUpFromFrameToFrame) {
  SteeringTuning tuning;
  BladeSteering steering;
  steering.Step(tuning, {{0, 0, 5}, 0, 1, DT});
  EXPECT_NEAR(steering.xAccelerate(), 3.0f, EPS);
  steering.Step(tuning, {{0, 0, 5}, 0, 1, DT});  // the physics held the blade: still no drift
  EXPECT_NEAR(steering.xAccelerate(), 6.0f, EPS);
  // A drift brings the friction back in place of what was built up.
  steering.Step(tuning, {{0.5f, 0, 5}, 0, 1, DT});
  EXPECT_NEAR(steering.xAccelerate(), -5.0f + 3.0f, EPS);
  steering.ClearAcceleration();
  steering.Step(tuning, {{0, 0, 5}, 0, 0, DT});
  EXPECT_EQ(steering.xAccelerate(), 0.0f);
}

TEST(SteeringTest, TheDistanceSumsTheSpeedSetEachFrame) {
  SteeringTuning tuning;
  tuning.roadFriction = 0.0f;
  tuning.roadHalfWidth = 1000.0f;
  BladeSteering steering;
  float distance = 0.0f;
  for (int i = 0; i < 10; ++i) distance += steering.Step(tuning, {{3, 0, 5}, 0, 0, DT}).distance;
  EXPECT_NEAR(distance, std::sqrt(34.0f) * 10 * DT, 1e-3f);
}

struct BendCase {
  Dir dir;
  float turn;
};

class SteeringBendTest : public ::testing::TestWithParam<BendCase> {};

TEST_P(SteeringBendTest, ABendTurnsTheTrackByNinetyDegreesInPointSevenTwoSeconds) {
  SteeringTuning tuning;
  tuning.roadFriction = 0.0f;
  BladeSteering steering;
  const glm::vec3 pivot{0.0f, 0.0f, 10.0f};
  steering.StartBend(GetParam().dir, pivot);
  steering.StartBend(GetParam().dir == Dir::Left ? Dir::Right : Dir::Left, {5.0f, 0.0f, 0.0f});  // ignored
  EXPECT_EQ(steering.bendRotation(), GetParam().turn);
  EXPECT_EQ(steering.bendRotatePoint(), pivot);

  float turned = 0.0f;
  int frames = 0;
  for (; frames < 200 && steering.isBend(); ++frames) {
    const SteeringResult out = steering.Step(tuning, {{3, 0, 0}, 0, 0, DT});
    turned += out.bendTurn;
    // The track turns under a blade that stands; the heading still uses the forward speed.
    EXPECT_EQ(out.velocity.z, 0.0f) << "frame " << frames;
    EXPECT_NEAR(out.yaw, Yaw(3.0f, tuning.forwardSpeed), 1e-3f) << "frame " << frames;
    EXPECT_NEAR(out.distance, 3.0f * DT, EPS) << "frame " << frames;
  }
  EXPECT_GE(frames * DT, 0.70f);
  EXPECT_LE(frames * DT, 0.74f);
  EXPECT_NEAR(turned, GetParam().turn, 1e-3f);
  EXPECT_EQ(steering.rotation(), GetParam().turn);

  const SteeringResult after = steering.Step(tuning, {{3, 0, 0}, 0, 0, DT});
  EXPECT_EQ(after.velocity.z, tuning.forwardSpeed);
  EXPECT_EQ(after.bendTurn, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Bends, SteeringBendTest,
                         ::testing::Values(BendCase{Dir::Left, 90.0f}, BendCase{Dir::Right, -90.0f}));

TEST(SteeringTest, TheLastFrameOfABendTurnsOnlyWhatIsLeftAndABendCanBeEndedAtOnce) {
  SteeringTuning tuning;
  tuning.bendRotateSpeed = 90.0f / (3.5f * DT);  // three full steps and a half
  BladeSteering steering;
  steering.StartBend(Dir::Right, {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(steering.Step(tuning, {{0, 0, 0}, 0, 0, DT}).bendTurn, -90.0f / 3.5f, 1e-3f);
  EXPECT_TRUE(steering.isBend());
  EXPECT_NEAR(steering.Step(tuning, {{0, 0, 0}, 0, 0, DT}).bendTurn, -90.0f / 7.0f, 1e-3f);
  EXPECT_FALSE(steering.isBend());

  steering.StartBend(Dir::Left, {1.0f, 0.0f, 2.0f});
  EXPECT_EQ(steering.rotation(), 0.0f);
  steering.EndBend();
  EXPECT_FALSE(steering.isBend());
  EXPECT_EQ(steering.Step(tuning, {{0, 0, 0}, 0, 0, DT}).velocity.z, tuning.forwardSpeed);
}

TEST(SteeringTest, WithNoForwardSpeedTheBladeFacesTheWayItSteers) {
  SteeringTuning tuning;
  tuning.forwardSpeed = 0.0f;
  tuning.roadFriction = 0.0f;
  BladeSteering steering;
  EXPECT_EQ(steering.Step(tuning, {{2, 0, 0}, 0, 0, DT}).yaw, 90.0f);
  EXPECT_EQ(steering.Step(tuning, {{-2, 0, 0}, 0, 0, DT}).yaw, -90.0f);
  EXPECT_EQ(steering.Step(tuning, {{0, 0, 0}, 0, 0, DT}).yaw, 0.0f);
}

}  // namespace
}  // namespace brevo
