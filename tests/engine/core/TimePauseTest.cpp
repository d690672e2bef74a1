// Game time held still by named reasons, with the frame clock running on underneath.
#include "engine/core/Time.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using namespace engine;

constexpr float DT = 1.0f / 60.0f;

// Notes what each hook saw, and runs one routine per kind of wait.
class Probe : public Component {
 public:
  int fixedSteps = 0;
  std::vector<float> updateDeltas;
  bool gameWaitDone = false;
  bool realWaitDone = false;

  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { updateDeltas.push_back(Time::deltaTime()); }

  Routine GameWait(float s) {
    co_await WaitForSeconds(s);
    gameWaitDone = true;
  }
  Routine RealWait(float s) {
    co_await WaitForSecondsRealtime(s);
    realWaitDone = true;
  }
};

class TimePauseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    probe = GameObject::Create("Probe")->AddComponent<Probe>();
    Frames(1, DT);  // the probe has started
  }
  Probe* probe = nullptr;
};

TEST_F(TimePauseTest, HeldPauseStopsGameTimeAndLeavesTheFrameClockRunning) {
  probe->StartCoroutine(probe->GameWait(0.5f));
  probe->StartCoroutine(probe->RealWait(0.5f));
  const float gameBefore = Time::time();
  const float realBefore = Time::unscaledTime();
  const int stepsBefore = probe->fixedSteps;

  Time::Pause("advert");
  EXPECT_FALSE(Time::paused()) << "the frame under way keeps the time it began with";
  probe->updateDeltas.clear();
  Frames(120, DT);

  EXPECT_TRUE(Time::paused());
  EXPECT_FLOAT_EQ(Time::time(), gameBefore);
  EXPECT_EQ(probe->fixedSteps, stepsBefore) << "no physics step while paused";
  ASSERT_EQ(probe->updateDeltas.size(), 120u) << "components are still updated";
  for (float d : probe->updateDeltas) EXPECT_EQ(d, 0.0f);
  EXPECT_FALSE(probe->gameWaitDone);
  EXPECT_TRUE(probe->realWaitDone);
  EXPECT_NEAR(Time::unscaledTime() - realBefore, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), DT);
}

TEST_F(TimePauseTest, TimeRunsOnOnlyWhenEveryReasonIsReleased) {
  Time::Pause("advert");
  Time::Pause("background");
  Time::Pause("advert");  // held already: still one hold
  Frames(5, DT);
  const float stood = Time::time();

  Time::Unpause("advert");
  Time::Unpause("not held");
  EXPECT_FALSE(Time::PausedBy("advert"));
  EXPECT_TRUE(Time::PausedBy("background"));
  Frames(5, DT);
  EXPECT_TRUE(Time::paused());
  EXPECT_FLOAT_EQ(Time::time(), stood);

  Time::Unpause("background");
  EXPECT_TRUE(Engine::Get().pauseReasons().empty());
  Frames(3, DT);
  EXPECT_FALSE(Time::paused());
  EXPECT_GT(Time::time(), stood);
}

// However long the host's frames were meanwhile, the first frame after the pause is a zero frame
// and the one after it an ordinary one: game time picks up where it stood, with no catching up.
TEST_F(TimePauseTest, TheFrameAfterThePauseLiftsDoesNotJump) {
  probe->StartCoroutine(probe->GameWait(0.1f));
  Time::Pause("advert");
  Frames(30, 0.5f);  // long frames, as when a window is hidden
  const float stood = Time::time();
  const int steps = probe->fixedSteps;
  Time::Unpause("advert");

  Frames(1, 0.5f);
  EXPECT_FALSE(Time::paused());
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(probe->fixedSteps, steps);
  Frames(1, DT);
  EXPECT_FLOAT_EQ(Time::deltaTime(), DT);
  EXPECT_NEAR(Time::time(), stood + DT, 1e-5f);
  EXPECT_LE(probe->fixedSteps - steps, 1);
  EXPECT_FALSE(probe->gameWaitDone) << "a 0.1 s wait after one 1/60 s frame";
  Frames(6, DT);
  EXPECT_TRUE(probe->gameWaitDone);
}

}  // namespace

// The app in the background (a phone's home button, a desktop window losing its focus): game time
// stands still under its own reason, the services hear it before the components, and only a
// change of state is told.
TEST_F(TimePauseTest, InTheBackgroundGameTimeStandsStillAndServicesHearItBeforeComponents) {
  struct Heard {
    std::vector<std::string> order;
  };
  static Heard* heard = nullptr;
  Heard log;
  heard = &log;
  struct Listener : EngineService {
    void OnApplicationPause(bool paused) override { heard->order.push_back(paused ? "service:bg" : "service:fg"); }
  };
  struct Notice : Component {
    void OnApplicationPause(bool paused) override { heard->order.push_back(paused ? "component:bg" : "component:fg"); }
  };
  Engine::Get().Service<Listener>();
  GameObject::Create("Notice")->AddComponent<Notice>();
  Frames(1, DT);
  Time::Pause("advert");  // an advert's hold outlives the background

  Engine::Get().SetInBackground(true);
  Engine::Get().SetInBackground(true);
  EXPECT_TRUE(Time::PausedBy(Engine::BACKGROUND_PAUSE));
  Time::Unpause("advert");
  const float stood = Time::time();
  const int steps = probe->fixedSteps;
  Frames(60, DT);
  EXPECT_FLOAT_EQ(Time::time(), stood);
  EXPECT_EQ(probe->fixedSteps, steps);

  Engine::Get().SetInBackground(false);
  EXPECT_FALSE(Time::PausedBy(Engine::BACKGROUND_PAUSE));
  Frames(3, DT);
  EXPECT_GT(Time::time(), stood);
  EXPECT_EQ(log.order, (std::vector<std::string>{"service:bg", "component:bg", "service:fg", "component:fg"}));
  heard = nullptr;
}
