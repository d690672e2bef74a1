#include "engine/tween/Tween.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using engine::Ease;
using engine::LoopType;
using engine::TweenPtr;
using engine::Tweens;

constexpr float DT = 1.0f / 60.0f;

// A float driven by tweens, with a journal of the callbacks they raise.
class TweenTest : public EngineTest {
 protected:
  TweenPtr FloatTo(float end, float duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  void Journal(engine::Tween& t) {
    t.OnStart([this] { journal.push_back("start"); })
        .OnUpdate([this] { journal.push_back("update"); })
        .OnStepComplete([this] { journal.push_back("step"); })
        .OnComplete([this] { journal.push_back("complete"); })
        .OnKill([this] { journal.push_back("kill"); });
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& j : journal) n += j == what;
    return n;
  }

  float value = 0.0f;
  std::vector<std::string> journal;
};

// --- timing ------------------------------------------------------------------------------------

struct TimingCase {
  const char* name;
  Ease ease;
  bool setEase;  // false: the default ease, which must be OutQuad
};

inline void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, FollowsTheEaseFrameByFrame) {
  const TimingCase& c = GetParam();
  value = 2.0f;
  TweenPtr t = FloatTo(10.0f, 1.0f);
  if (c.setEase) t->SetEase(c.ease);
  EXPECT_FLOAT_EQ(value, 2.0f) << "nothing moves before the first frame";
  int frames = 0;
  for (int target : {15, 30, 45, 59}) {
    Frames(target - frames, DT);
    frames = target;
    const float expected = 2.0f + 8.0f * engine::EaseValue(c.ease, frames * DT);
    EXPECT_NEAR(value, expected, 1e-4f) << c.name << " after " << frames << " frames";
    EXPECT_NEAR(t->Elapsed(), frames * DT, 1e-5f);
    EXPECT_TRUE(t->isActive());
  }
  Frames(1, DT);  // the sixtieth frame ends a one-second tween exactly
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(t->isActive());
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenTiming,
                         ::testing::Values(TimingCase{"Linear", Ease::Linear, true},
                                           TimingCase{"DefaultIsOutQuad", Ease::OutQuad, false},
                                           TimingCase{"InOutCubic", Ease::InOutCubic, true},
                                           TimingCase{"OutElastic", Ease::OutElastic, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, OutElasticOvershootsTheEndOnTheWay) {
  TweenPtr t = FloatTo(1.0f, 1.0f);
  t->SetEase(Ease::OutElastic);
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1, DT);
    highest = std::max(highest, value);
  }
  EXPECT_GT(highest, 1.2f);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetDelay(0.5f).SetEase(Ease::Linear);
  Journal(*t);
  RunFor(0.25f, DT);
  EXPECT_TRUE(journal.empty());
  value = 4.0f;  // moved by someone else while the tween waits
  RunFor(0.25f, DT);
  EXPECT_EQ(Count("start"), 1);
  EXPECT_NEAR(value, 4.0f, 1e-3f);
  RunFor(0.5f, DT);
  EXPECT_NEAR(value, 7.0f, 1e-3f);
  RunFor(0.5f, DT);
  EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.0f;
  TweenPtr t = FloatTo(4.0f, 0.5f);
  t->SetRelative();
  RunFor(0.5f, DT);
  EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, CallbacksArriveInOrder) {
  TweenPtr t = FloatTo(1.0f, 0.1f);
  t->SetLoops(2);
  Journal(*t);
  Frames(4, 0.05f);
  const std::vector<std::string> expected = {"start",  "update", "step",     "update", "update",
                                             "update", "step",   "complete", "kill"};
  EXPECT_EQ(journal, expected);
  Frames(3, 0.05f);
  EXPECT_EQ(journal.size(), expected.size()) << "nothing after the end";
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
  TweenPtr t = FloatTo(1.0f, 1.0f);
  std::string seen;
  const std::string first = "first callback's own text, long enough to live on the heap";
  t->OnUpdate([t_ = t.get(), &seen, first] {
    t_->OnUpdate([&seen] { seen += "+"; });  // destroys the running callback's stored copy
    seen = first;                            // so this must still reach a live capture
  });
  Frames(3, DT);
  EXPECT_EQ(seen, first + "++");
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstFrame) {
  TweenPtr t = FloatTo(5.0f, 0.0f);
  Journal(*t);
  Frames(1, DT);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(Count("complete"), 1);
  EXPECT_FALSE(t->isActive());
}

// --- loops -------------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float at;  // seconds played
  float value;
  int steps;  // OnStepComplete calls so far
  bool active;
};

inline void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndLoopEndsAtATime) {
  const LoopCase& c = GetParam();
  int completes = 0;
  int steps = 0;
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  t->OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  RunFor(c.at, 0.05f);
  EXPECT_NEAR(value, c.value, 1e-3f);
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(t->isActive(), c.active);
  EXPECT_EQ(completes, c.active ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"RestartMidSecondLoop", LoopType::Restart, 3, 1.5f, 5.0f, 1, true},
                      LoopCase{"RestartEnds", LoopType::Restart, 3, 3.0f, 10.0f, 3, false},
                      LoopCase{"YoyoComingBack", LoopType::Yoyo, 2, 1.25f, 7.5f, 1, true},
                      LoopCase{"YoyoEvenEndsAtStart", LoopType::Yoyo, 2, 2.0f, 0.0f, 2, false},
                      LoopCase{"YoyoOddEndsAtEnd", LoopType::Yoyo, 3, 3.0f, 10.0f, 3, false},
                      LoopCase{"IncrementalCarriesOn", LoopType::Incremental, 2, 1.5f, 15.0f, 1, true},
                      LoopCase{"IncrementalEnds", LoopType::Incremental, 2, 2.0f, 20.0f, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessLoopKeepsGoingUntilKilled) {
  int steps = 0;
  int kills = 0;
  bool completed = false;
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetLoops(-1);
  t->OnStepComplete([&] { ++steps; }).OnKill([&] { ++kills; }).OnComplete([&] { completed = true; });
  RunFor(10.25f, 0.05f);
  EXPECT_TRUE(t->isPlaying());
  EXPECT_EQ(steps, 10);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  t->Kill();
  EXPECT_FALSE(t->isActive());
  RunFor(0.5f, 0.05f);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(completed);
  t->Kill();  // a second kill of a dead tween does nothing
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, LongFrameRaisesEveryLoopEnd) {
  int steps = 0;
  TweenPtr t = FloatTo(1.0f, 0.01f);
  t->SetLoops(5).OnStepComplete([&] { ++steps; });
  Frames(1, 0.1f);
  EXPECT_EQ(steps, 5);
  EXPECT_FALSE(t->isActive());
}

// --- control -----------------------------------------------------------------------------------

TEST_F(TweenTest, PausedTweenHoldsAndResumesWhereItStopped) {
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetEase(Ease::Linear);
  RunFor(0.25f, 0.05f);
  t->Pause();
  EXPECT_FALSE(t->isPlaying());
  EXPECT_TRUE(t->isActive());
  RunFor(1.0f, 0.05f);
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-4f);
  t->Play();
  RunFor(0.25f, 0.05f);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
}

struct EndCase {
  const char* name;
  void (*end)(engine::Tween&);
  float value;
  bool completes;
};

inline void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TweenEnding : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEnding, StopsWithOrWithoutTheEnd) {
  const EndCase& c = GetParam();
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetEase(Ease::Linear);
  Journal(*t);
  RunFor(0.5f, 0.05f);
  c.end(*t);
  EXPECT_FALSE(t->isActive());
  RunFor(1.0f, 0.05f);
  EXPECT_NEAR(value, c.value, 1e-3f);
  EXPECT_EQ(Count("complete"), c.completes ? 1 : 0);
  EXPECT_EQ(Count("kill"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TweenEnding,
    ::testing::Values(EndCase{"Kill", [](engine::Tween& t) { t.Kill(); }, 5.0f, false},
                      EndCase{"KillCompleting", [](engine::Tween& t) { t.Kill(true); }, 10.0f, true},
                      EndCase{"Complete", [](engine::Tween& t) { t.Complete(); }, 10.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  TweenPtr t = FloatTo(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  RunFor(1.5f, 0.05f);  // half way back
  t->Complete();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  TweenPtr a = Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  TweenPtr b = Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f);
  b->SetUpdate(true);
  engine::Time::SetTimeScale(0.0f);
  RunFor(0.5f, DT);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
  EXPECT_TRUE(a->isActive());
  EXPECT_FALSE(b->isActive());
  engine::Time::SetTimeScale(2.0f);
  RunFor(0.25f, DT);
  EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, GameTweensAndDelayedCallsStandWhileGameTimeIsPaused) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  bool called = false;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f)->SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)->SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { called = true; });
  RunFor(0.25f, DT);
  const float halfWay = scaled;
  EXPECT_NEAR(halfWay, 0.5f, 0.05f);

  engine::Time::Pause("dialog");
  RunFor(2.0f, DT);
  EXPECT_FLOAT_EQ(scaled, halfWay);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);

  engine::Time::Unpause("dialog");
  RunFor(0.3f, DT);
  EXPECT_FLOAT_EQ(scaled, 1.0f);
  EXPECT_TRUE(called);
}

// --- targets -----------------------------------------------------------------------------------

struct Gauge : engine::Component {
  float fillAmount = 0.0f;
};

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutFurtherCalls) {
  auto* go = engine::GameObject::Create("Gauge");
  auto* gauge = go->AddComponent<Gauge>();
  int sets = 0;
  TweenPtr t = Tweens::To(
      gauge, [gauge] { return gauge->fillAmount; },
      [gauge, &sets](float v) {
        gauge->fillAmount = v;
        ++sets;
      },
      1.0f, 1.0f);
  Journal(*t);
  RunFor(0.25f, DT);
  EXPECT_GT(gauge->fillAmount, 0.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  const int setsBefore = sets;
  const std::size_t callbacksBefore = journal.size();
  engine::Destroy(go);
  Frames(1, DT);  // the object goes at the end of this frame, after the tween has stepped once more
  const int setsAtDeath = sets;
  EXPECT_EQ(setsAtDeath, setsBefore + 1);
  RunFor(1.0f, DT);
  EXPECT_EQ(sets, setsAtDeath);
  EXPECT_EQ(journal.size(), callbacksBefore + 1) << "no callback once the target is gone";
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetIsSeenBeforeTheNextStep) {
  auto* go = engine::GameObject::Create("Gauge");
  auto* gauge = go->AddComponent<Gauge>();
  int sets = 0;
  TweenPtr t = Tweens::To(gauge, [gauge] { return gauge->fillAmount; }, [&sets](float) { ++sets; }, 1.0f, 1.0f);
  engine::DestroyImmediate(gauge);
  EXPECT_FALSE(t->isActive());
  RunFor(0.5f, DT);
  EXPECT_EQ(sets, 0);
}

}  // namespace
