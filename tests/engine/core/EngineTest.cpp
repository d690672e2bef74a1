// The frame rules of the main loop: how a frame's time becomes fixed physics steps and the delta
// time that updates see.
#include "engine/core/Engine.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Counts the fixed steps of each frame and keeps the delta time its update saw.
class FrameProbe : public Component {
 public:
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { updateDelta = Time::deltaTime(); }
  int fixedSteps = 0;
  float updateDelta = -1.0f;
};

struct FrameCase {
  const char* name;
  float frameTime;     // what the platform clock says this frame took
  float timeScale;
  bool afterResume;    // the application has just come back from the background
  int fixedSteps;      // fixed steps of 0.02 s run in this frame
  float deltaTime;     // the scaled delta time this frame
  float unscaled;      // the unscaled delta time this frame
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameRulesTest : public brevo::test::EngineTest, public ::testing::WithParamInterface<FrameCase> {};

// Each case is the first timed frame of a fresh engine, after one frame that sets the probe going.
TEST_P(FrameRulesTest, AFrameTimeBecomesFixedStepsAndADeltaTime) {
  const FrameCase& c = GetParam();
  FrameProbe* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
  engine().Tick(0.0f);
  probe->fixedSteps = 0;
  Time::SetTimeScale(c.timeScale);
  if (c.afterResume) {
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
  }
  engine().Tick(c.frameTime);
  EXPECT_EQ(probe->fixedSteps, c.fixedSteps);
  EXPECT_NEAR(probe->updateDelta, c.deltaTime, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), c.unscaled, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameRulesTest,
    ::testing::Values(FrameCase{"Sixtieth", 1.0f / 60.0f, 1.0f, false, 0, 1.0f / 60.0f, 1.0f / 60.0f},
                      FrameCase{"OneStep", 0.02f, 1.0f, false, 1, 0.02f, 0.02f},
                      FrameCase{"TwoStepsAndARemainder", 0.05f, 1.0f, false, 2, 0.05f, 0.05f},
                      FrameCase{"AtTheClamp", 0.1f, 1.0f, false, 5, 0.1f, 0.1f},
                      FrameCase{"HalfASecondIsClamped", 0.5f, 1.0f, false, 5, 0.1f, 0.1f},
                      FrameCase{"NegativeTimeIsNoTime", -0.3f, 1.0f, false, 0, 0.0f, 0.0f},
                      FrameCase{"ZeroTime", 0.0f, 1.0f, false, 0, 0.0f, 0.0f},
                      FrameCase{"FrameAfterResumeIsZero", 0.05f, 1.0f, true, 0, 0.0f, 0.0f},
                      FrameCase{"TimeScaleHalves", 0.08f, 0.5f, false, 2, 0.04f, 0.08f},
                      // Three times 0.1 s would need 15 steps: the cap keeps it to five.
                      FrameCase{"CapOfFiveSteps", 0.1f, 3.0f, false, 5, 0.3f, 0.1f},
                      FrameCase{"TimeStandsStill", 0.1f, 0.0f, false, 0, 0.0f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame that hit the cap drops its backlog: the next frames do not run the missed steps, so a
// slow frame never snowballs into a burst of catch-up physics.
class FrameBacklogTest : public brevo::test::EngineTest {};

TEST_F(FrameBacklogTest, StepsMissedByTheCapAreDroppedNotCaughtUp) {
  FrameProbe* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();
  engine().Tick(0.0f);
  Time::SetTimeScale(3.0f);
  probe->fixedSteps = 0;
  engine().Tick(0.1f);
  EXPECT_EQ(probe->fixedSteps, 5);
  Time::SetTimeScale(1.0f);
  std::vector<int> after;
  for (int i = 0; i < 3; ++i) {
    probe->fixedSteps = 0;
    engine().Tick(0.0f);
    after.push_back(probe->fixedSteps);
  }
  // At most the one step the remainder is kept for, then nothing more without new time.
  EXPECT_LE(after[0], 1);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[2], 0);
}

}  // namespace
}  // namespace engine
