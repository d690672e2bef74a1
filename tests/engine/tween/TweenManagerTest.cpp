#include "engine/tween/TweenManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using engine::Ease;
using engine::GameObject;
using engine::SequencePtr;
using engine::TweenPtr;
using engine::Tweens;

constexpr float DT = 0.05f;

// Three values, each with a linear tween of one second to 10.
class TweenManagerTest : public EngineTest {
 protected:
  TweenPtr Linear(float& v, float end = 10.0f, float duration = 1.0f) {
    TweenPtr t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
  }
  void Step(int frames) { Frames(frames, DT); }

  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
};

// Records, from its Update and LateUpdate, the value the tweens have reached.
struct Watcher : engine::Component {
  const float* value = nullptr;
  float inUpdate = -1.0f;
  float inLateUpdate = -1.0f;
  void Update() override { inUpdate = *value; }
  void LateUpdate() override { inLateUpdate = *value; }
};

TEST_F(TweenManagerTest, TweensStepBetweenUpdateAndLateUpdate) {
  auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
  w->value = &a;
  Linear(a);
  Step(2);
  EXPECT_NEAR(w->inUpdate, 0.5f, 1e-4f);
  EXPECT_NEAR(w->inLateUpdate, 1.0f, 1e-4f);
}

struct KillAllCase {
  const char* name;
  bool complete;
  float value;
};

inline void PrintTo(const KillAllCase& c, std::ostream* os) { *os << c.name; }

class KillAll : public TweenManagerTest, public ::testing::WithParamInterface<KillAllCase> {};

TEST_P(KillAll, EndsEveryTween) {
  int completes = 0;
  int kills = 0;
  for (float* v : {&a, &b, &c}) {
    Linear(*v)->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  }
  SequencePtr seq = Tweens::NewSequence();
  float d = 0.0f;
  seq->Append(Linear(d));
  Step(5);
  EXPECT_EQ(Tweens::ActiveCount(), 4);
  EXPECT_EQ(Tweens::KillAll(GetParam().complete), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Step(10);
  for (float v : {a, b, c, d}) EXPECT_NEAR(v, GetParam().value, 1e-4f);
  EXPECT_EQ(completes, GetParam().complete ? 3 : 0);
  EXPECT_EQ(kills, 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, KillAll,
                         ::testing::Values(KillAllCase{"Stop", false, 2.5f}, KillAllCase{"Complete", true, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenManagerTest, KillByTargetReachesIntoSequences) {
  auto* one = GameObject::Create("One");
  auto* two = GameObject::Create("Two");
  TweenPtr mine = Tweens::Move(one->transform(), glm::vec3(10.0f), 1.0f);
  TweenPtr theirs = Tweens::Move(two->transform(), glm::vec3(10.0f), 1.0f);
  TweenPtr nestedMine = Tweens::Scale(one->transform(), 3.0f, 1.0f);
  TweenPtr nestedTheirs = Tweens::Scale(two->transform(), 3.0f, 1.0f);
  SequencePtr seq = Tweens::NewSequence();
  seq->SetTarget(nullptr);  // belongs to no object, so only its parts can match
  seq->Append(nestedTheirs).Join(nestedMine);
  Step(4);
  EXPECT_EQ(Tweens::Kill(one), 2);
  EXPECT_FALSE(mine->isActive());
  EXPECT_FALSE(nestedMine->isActive());
  EXPECT_TRUE(theirs->isActive());
  EXPECT_TRUE(seq->isActive());
  const glm::vec3 scaleHeld = one->transform()->localScale();
  Step(20);
  EXPECT_EQ(one->transform()->localScale(), scaleHeld);
  EXPECT_NEAR(two->transform()->localScale().x, 3.0f, 1e-4f);
  EXPECT_EQ(Tweens::Kill(one), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenManagerTest, PauseAllAndPlayAll) {
  TweenPtr ta = Linear(a);
  Linear(b);
  Step(5);
  EXPECT_EQ(Tweens::PauseAll(), 2);
  EXPECT_FALSE(ta->isPlaying());
  Step(10);
  EXPECT_NEAR(a, 2.5f, 1e-4f);
  EXPECT_NEAR(b, 2.5f, 1e-4f);
  EXPECT_EQ(Tweens::ActiveCount(), 2) << "paused tweens are still alive";
  EXPECT_EQ(Tweens::PlayAll(), 2);
  Step(5);
  EXPECT_NEAR(a, 5.0f, 1e-4f);
  EXPECT_NEAR(b, 5.0f, 1e-4f);
}

TEST_F(TweenManagerTest, CallbacksMayKillTweensLaterInTheSameStep) {
  TweenPtr victim;
  Linear(a)->OnUpdate([&] {
    if (victim) victim->Kill();
  });
  victim = Linear(b);
  Step(3);
  EXPECT_FLOAT_EQ(b, 0.0f) << "killed before its turn in the first step";
  EXPECT_FALSE(victim->isActive());
  EXPECT_NEAR(a, 1.5f, 1e-4f);
}

TEST_F(TweenManagerTest, TweenMadeByACallbackStartsNextFrame) {
  TweenPtr second;
  Linear(a, 10.0f, 0.1f)->OnComplete([&] { second = Linear(b, 10.0f, 1.0f); });
  Step(2);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Step(1);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  Step(19);
  EXPECT_FLOAT_EQ(b, 10.0f);
}

TEST_F(TweenManagerTest, ChainedTweensPlayBackToBack) {
  // Each completion starts the next leg; a handle captured in its own callback must not leak or
  // crash when the tween ends.
  int legs = 0;
  std::vector<std::weak_ptr<engine::Tween>> made;
  std::function<void()> next = [&] {
    if (++legs > 3) return;
    TweenPtr t = Linear(a, a + 1.0f, 0.1f);
    t->OnComplete([t, &next] { next(); });
    made.push_back(t);
  };
  next();
  Step(20);
  EXPECT_EQ(legs, 4);
  EXPECT_FLOAT_EQ(a, 3.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  ASSERT_EQ(made.size(), 3u);
  for (const auto& w : made) EXPECT_TRUE(w.expired()) << "an ended tween is released";
}

TEST_F(TweenManagerTest, KillAllFromInsideACallback) {
  int afterKills = 0;
  Linear(a)->OnUpdate([] { Tweens::KillAll(); });
  Linear(b)->OnUpdate([&] { ++afterKills; });
  Linear(c)->OnKill([&] { Tweens::KillAll(true); });  // nested while killing: must not loop
  Step(5);
  EXPECT_EQ(afterKills, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(TweenManagerTest, TweenThatKillsItselfStopsAtOnce) {
  TweenPtr self = Linear(a);
  int updates = 0;
  self->OnUpdate([&] {
    ++updates;
    self->Kill();
  });
  self->OnComplete([&] { ++updates; });
  Step(5);
  EXPECT_EQ(updates, 1);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST(TweenManagerLifetime, EngineTeardownRunsNoCallback) {
  int kills = 0;
  TweenPtr t;
  {
    engine::Engine e;
    auto* go = GameObject::Create("Spinner");
    t = Tweens::Rotate(go->transform(), {0.0f, 0.0f, 360.0f}, 1.0f, engine::RotateMode::FastBeyond360);
    t->SetLoops(-1).OnKill([&] { ++kills; });
    TweenPtr timer = Tweens::DelayedCall(5.0f, [&] { ++kills; });
    timer->OnKill([&] { ++kills; });
    e.Tick(DT);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
  }
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(kills, 0);
  t->Kill();  // a handle that outlived its engine is still safe
  EXPECT_EQ(Tweens::KillAll(), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(TweenManagerLifetime, TweenWithoutAnEngineNeverPlays) {
  float v = 0.0f;
  TweenPtr t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isActive());
  engine::Engine e;
  e.Tick(DT);
  EXPECT_FLOAT_EQ(v, 0.0f);
}

}  // namespace
