#include "engine/core/Routine.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using brevo::test::EngineTest;
using namespace engine;

class Owner : public Component {
 public:
  std::vector<float> marks;  // game time at each step
  int frames = 0;

  Routine WaitThenMark(float seconds) {
    marks.push_back(Time::time());
    co_await WaitForSeconds(seconds);
    marks.push_back(Time::time());
  }
  Routine EveryFrame() {
    for (;;) {
      ++frames;
      co_await NextFrame();
    }
  }
  Routine Realtime(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    marks.push_back(-1);
  }
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("Owner");
    owner = go->AddComponent<Owner>();
  }
  GameObject* go = nullptr;
  Owner* owner = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTheWaitEndsOnTheFirstFrameDue) {
  owner->StartCoroutine(owner->WaitThenMark(0.5f));
  ASSERT_EQ(owner->marks.size(), 1u);
  Frames(29, 1.0f / 60);
  EXPECT_EQ(owner->marks.size(), 1u) << "0.483 s is not yet 0.5 s";
  Frames(1, 1.0f / 60);
  ASSERT_EQ(owner->marks.size(), 2u);
  EXPECT_NEAR(owner->marks[1] - owner->marks[0], 0.5f, 1e-4f);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeScaleAndRealtimeOnesGoOn) {
  owner->StartCoroutine(owner->WaitThenMark(0.1f));
  owner->StartCoroutine(owner->Realtime(0.1f));
  Time::SetTimeScale(0);
  Frames(20, 1.0f / 60);
  ASSERT_EQ(owner->marks.size(), 2u);
  EXPECT_EQ(owner->marks[1], -1) << "only the real-time wait ended";
  Time::SetTimeScale(1);
  Frames(7, 1.0f / 60);
  EXPECT_EQ(owner->marks.size(), 3u);
}

TEST_F(RoutineTest, PerFrameRoutineRunsOncePerFrameUntilStopped) {
  const RoutineId id = owner->StartCoroutine(owner->EveryFrame());
  EXPECT_EQ(owner->frames, 1);
  Frames(10);
  EXPECT_EQ(owner->frames, 11);
  owner->StopCoroutine(id);
  Frames(5);
  EXPECT_EQ(owner->frames, 11);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndOnDeactivation) {
  owner->StartCoroutine(owner->EveryFrame());
  Frames(2);
  go->SetActive(false);
  go->SetActive(true);
  const int before = owner->frames;
  Frames(3);
  EXPECT_EQ(owner->frames, before) << "deactivation stops routines for good";

  owner->StartCoroutine(owner->WaitThenMark(0.05f));
  Destroy(go);
  Frames(10);
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelay) {
  int calls = 0;
  owner->Invoke([&calls] { ++calls; }, 0.2f);
  RunFor(0.15f);
  EXPECT_EQ(calls, 0);
  RunFor(0.1f);
  EXPECT_EQ(calls, 1);
  RunFor(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  bool flag = false;
  int done = 0;
  auto routine = [](bool* f, int* d) -> Routine {
    co_await WaitUntil([f] { return *f; });
    ++*d;
  };
  owner->StartCoroutine(routine(&flag, &done));
  Frames(5);
  EXPECT_EQ(done, 0);
  flag = true;
  Frames(1);
  EXPECT_EQ(done, 1);
}

}  // namespace
