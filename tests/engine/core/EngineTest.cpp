// The main loop: the order of the lifecycle notices, the end-of-frame destroy queue, pause and
// resume, and how a frame's time becomes fixed physics steps and the delta time that updates see.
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

// --- lifecycle notices and the destroy queue ------------------------------------------------------

std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
 public:
  std::string id;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
};

class LifecycleTest : public brevo::test::EngineTest {
 protected:
  void SetUp() override {
    brevo::test::EngineTest::SetUp();
    journal = &log;
  }
  void TearDown() override {
    brevo::test::EngineTest::TearDown();
    journal = nullptr;
  }
  Recorder* Make(GameObject* go, const std::string& id) {
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, NoticesFollowTheFrameOrder) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->id = "a";
  // Awake and OnEnable ran inside AddComponent, before the id was set.
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
  log.clear();
  go->SetActive(false);
  Frames(1);
  go->SetActive(true);
  DestroyImmediate(go);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent->transform());
  Make(child, "c");
  Frames(1);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
}

// A component that waited on an inactive object takes its turn in every frame pass by when it was
// made, not by when it started.
TEST_F(LifecycleTest, FramePassesKeepTheOrderComponentsWereMadeInWhenEverTheyStart) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  Make(GameObject::Create("A", parent->transform()), "a");
  Make(GameObject::Create("B"), "b");
  Make(GameObject::Create("C"), "c");
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b:Start", "c:Start", "b:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"}));
  parent->SetActive(true);
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "b:Update", "c:Update", "a:LateUpdate", "b:LateUpdate",
                                           "c:LateUpdate"}));
}

class StartDestroys : public Component {
 public:
  GameObject* victim = nullptr;
  void Start() override { DestroyImmediate(victim); }
};

// A component destroyed by another's Start in the same pass, after its own Start ran, is not
// called again (under the sanitizers a stale entry would be a read of freed memory).
TEST_F(LifecycleTest, AComponentDestroyedRightAfterItStartedIsNeverUpdated) {
  GameObject* victim = GameObject::Create("V");
  Make(victim, "v");
  GameObject::Create("K")->AddComponent<StartDestroys>()->victim = victim;
  Make(GameObject::Create("W"), "w");
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"v:Start", "v:OnDisable", "v:OnDestroy", "w:Start", "w:Update",
                                           "w:LateUpdate", "w:Update", "w:LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesDieAtEndOfFrameOrAtOnce) {
  GameObject* a = GameObject::Create("A");
  GameObject* child = GameObject::Create("Child", a->transform());
  Handle<GameObject> ha(a), hc(child);
  Handle<Recorder> hr(Make(child, "r"));
  Destroy(a);
  EXPECT_TRUE(ha.IsAlive()) << "Destroy takes effect at the end of the frame";
  Frames(1);
  EXPECT_FALSE(ha.IsAlive());
  EXPECT_FALSE(hc.IsAlive());
  EXPECT_FALSE(hr.IsAlive());
  EXPECT_EQ(hr.Get(), nullptr);

  GameObject* b = GameObject::Create("B");
  Handle<GameObject> hb(b);
  DestroyImmediate(b);
  EXPECT_FALSE(hb.IsAlive());
}

// Objects queued for the end of the frame may be freed sooner with their parent (an immediate
// destroy, a scene unload). The queue must then skip them: under the sanitizers a stale entry is a
// read of freed memory, and in any build their OnDestroy must not run twice.
TEST_F(LifecycleTest, QueuedChildrenFreedWithTheirParentAreSkippedAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  GameObject* other = GameObject::Create("O", parent->transform());
  Make(child, "c");
  Recorder* loose = Make(other, "o");
  Destroy(child);
  Destroy(loose);
  log.clear();
  DestroyImmediate(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy", "o:OnDisable", "o:OnDestroy"}));
  log.clear();
  Frames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, PauseResumeReachesActiveComponentsAndZeroesNextDelta) {
  GameObject* go = GameObject::Create("A");
  Make(go, "a");
  Frames(1);
  log.clear();
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume"}));
  engine().Tick(0.05f);
  EXPECT_EQ(engine().time().deltaTime, 0.0f);
  engine().Tick(0.05f);
  EXPECT_FLOAT_EQ(engine().time().deltaTime, 0.05f);
}

// --- frame time -----------------------------------------------------------------------------------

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
