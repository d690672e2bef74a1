#include "engine/tween/Sequence.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using brevo::test::EngineTest;
using engine::Ease;
using engine::LoopType;
using engine::SequencePtr;
using engine::TweenPtr;
using engine::Tweens;

constexpr float DT = 0.05f;

// Two floats a and b moved by linear tweens, and a journal of "what@frame" entries.
class SequenceTest : public EngineTest {
 protected:
  TweenPtr Linear(float& v, float end, float duration) {
    TweenPtr t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
  }
  void Step(int frames) { Frames(frames, DT); }
  std::function<void()> Note(const std::string& what) {
    return [this, what] { journal.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
  }

  float a = 0.0f;
  float b = 0.0f;
  std::vector<std::string> journal;
};

TEST_F(SequenceTest, AppendedStepsRunOneAfterAnotherWithIntervalsAndCallbacks) {
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendCallback(Note("begin"))
      .Append(Linear(a, 1.0f, 0.5f))        // 0.00 - 0.50
      .AppendInterval(0.25f)                // 0.50 - 0.75
      .AppendCallback(Note("middle"))       // 0.75
      .Append(Linear(b, 1.0f, 0.5f))        // 0.75 - 1.25
      .AppendCallback(Note("end"));         // 1.25
  seq->OnComplete(Note("complete"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);

  Step(5);  // 0.25 s
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Step(10);  // 0.75 s
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.0f, 1e-4f);
  Step(5);  // 1.0 s
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  Step(5);  // 1.25 s
  EXPECT_FLOAT_EQ(b, 1.0f);
  const std::vector<std::string> expected = {"begin@1", "middle@15", "end@25", "complete@25"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(SequenceTest, JoinAndInsertRunAlongsideTheirNeighbours) {
  float c = 0.0f;
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(Linear(a, 1.0f, 1.0f)).Join(Linear(b, 2.0f, 1.0f)).Insert(0.5f, Linear(c, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  Step(10);  // 0.5 s
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_NEAR(b, 1.0f, 1e-4f);
  EXPECT_NEAR(c, 0.0f, 1e-4f);
  Step(10);  // 1.0 s
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 2.0f);
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  Step(10);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(SequenceTest, PrependPutsStepsFirst) {
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(Linear(a, 1.0f, 0.5f))
      .AppendCallback(Note("after-a"))
      .Prepend(Linear(b, 1.0f, 0.5f))
      .PrependInterval(0.25f)
      .PrependCallback(Note("first"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
  Step(10);  // 0.5 s: b half way, a not begun
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  Step(15);
  EXPECT_FLOAT_EQ(a, 1.0f);
  const std::vector<std::string> expected = {"first@1", "after-a@25"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SequenceTest, DelayOfANestedTweenCountsInTheTimeline) {
  TweenPtr t = Linear(a, 1.0f, 0.5f);
  t->SetDelay(0.5f);
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(t).AppendCallback(Note("done"));
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
  Step(10);
  EXPECT_FLOAT_EQ(a, 0.0f);
  Step(5);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Step(5);
  EXPECT_EQ(journal, std::vector<std::string>{"done@20"});
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValues) {
  int begins = 0;
  int middles = 0;
  int ends = 0;
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendCallback([&] { ++begins; })
      .Append(Linear(a, 1.0f, 0.5f))
      .AppendCallback([&] { ++middles; })
      .Append(Linear(a, 0.5f, 0.5f))
      .AppendCallback([&] { ++ends; });
  seq->SetLoops(3);
  Step(25);  // 1.25 s: second loop, first step half way
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(middles, 1);
  EXPECT_EQ(ends, 1);
  Step(5);  // 1.5 s: top of the first step again
  EXPECT_NEAR(a, 1.0f, 1e-4f);
  Step(30);
  EXPECT_EQ(begins, 3);
  EXPECT_EQ(middles, 3);
  EXPECT_EQ(ends, 3);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndPassCallbacksBothWays) {
  int begins = 0;
  int middles = 0;
  int ends = 0;
  int steps = 0;
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendCallback([&] { ++begins; })
      .Append(Linear(a, 1.0f, 0.5f))
      .AppendCallback([&] { ++middles; })
      .Append(Linear(b, 1.0f, 0.5f))
      .AppendCallback([&] { ++ends; });
  seq->SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  Step(20);  // 1.0 s: end of the forward loop
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(middles, 1);
  Step(5);  // 1.25 s: b half way back, a untouched
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  Step(10);  // 1.75 s: b home, a half way back
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_EQ(middles, 2);
  Step(5);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(seq->isActive());
  // Turning round on a callback does not run it twice; arriving on one does run it.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(begins, 2);
}

TEST_F(SequenceTest, EndlessPulseKeepsItsShape) {
  auto* go = engine::GameObject::Create("Button");
  engine::Transform* tr = go->transform();
  SequencePtr pulse = Tweens::NewSequence();
  pulse->Append(Tweens::Scale(tr, 1.05f, 0.2f))
      .Append(Tweens::Scale(tr, 1.0f, 0.2f))
      .Append(Tweens::Scale(tr, 0.95f, 0.2f))
      .Append(Tweens::Scale(tr, 1.0f, 0.2f));
  pulse->SetLoops(-1);
  Step(16 * 5 + 4);  // five whole pulses and one step
  EXPECT_NEAR(tr->localScale().x, 1.05f, 1e-4f);
  Step(8);
  EXPECT_NEAR(tr->localScale().x, 0.95f, 1e-4f);
  EXPECT_TRUE(pulse->isPlaying());
}

TEST_F(SequenceTest, KillingASequenceKillsEverythingInIt) {
  TweenPtr ta = Linear(a, 1.0f, 1.0f);
  TweenPtr tb = Linear(b, 1.0f, 1.0f);
  int kills = 0;
  ta->OnKill([&] { ++kills; });
  tb->OnKill([&] { ++kills; });
  SequencePtr seq = Tweens::NewSequence();
  seq->Append(ta).Append(tb).AppendCallback(Note("never"));
  Step(5);
  seq->Kill();
  EXPECT_FALSE(ta->isActive());
  EXPECT_FALSE(tb->isActive());
  EXPECT_EQ(kills, 2);
  const float held = a;
  Step(60);
  EXPECT_FLOAT_EQ(a, held);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, CallbackThatKillsTheSequenceStopsTheRest) {
  SequencePtr seq = Tweens::NewSequence();
  std::weak_ptr<engine::Sequence> weak = seq;
  seq->AppendCallback(Note("one"))
      .AppendCallback([weak] {
        if (auto s = weak.lock()) s->Kill();
      })
      .AppendCallback(Note("two"))
      .Append(Linear(a, 1.0f, 0.5f));
  Step(20);
  EXPECT_EQ(journal, std::vector<std::string>{"one@1"});
  EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, SequenceDiesWithTheObjectItAnimates) {
  auto* go = engine::GameObject::Create("Dialog");
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendInterval(0.25f).Append(Tweens::Scale(go->transform(), 2.0f, 0.5f)).AppendCallback(Note("late"));
  Step(8);
  engine::DestroyImmediate(go);
  Step(30);
  EXPECT_FALSE(seq->isActive());
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, NestedSequencePlaysAsOneStep) {
  SequencePtr inner = Tweens::NewSequence();
  inner->Append(Linear(a, 1.0f, 0.5f)).AppendCallback(Note("inner"));
  SequencePtr outer = Tweens::NewSequence();
  outer->Append(inner).Append(Linear(b, 1.0f, 0.5f)).AppendCallback(Note("outer"));
  EXPECT_FLOAT_EQ(outer->Duration(), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Step(20);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  const std::vector<std::string> expected = {"inner@10", "outer@20"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SequenceTest, RefusesWhatWouldBreakTheTimeline) {
  TweenPtr playing = Linear(a, 1.0f, 1.0f);
  Step(1);  // now it plays on its own
  TweenPtr endless = Linear(b, 1.0f, 1.0f);
  endless->SetLoops(-1);
  TweenPtr fine = Linear(b, 1.0f, 1.0f);

  SequencePtr seq = Tweens::NewSequence();
  seq->Append(playing).Append(endless).Append(fine).Append(fine).Append(TweenPtr{});
  seq->Append(*seq);
  EXPECT_EQ(seq->size(), 1u);
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
  SequencePtr other = Tweens::NewSequence();
  other->Append(seq);
  seq->Append(*other);  // would contain a sequence it is part of
  EXPECT_EQ(seq->size(), 1u);

  SequencePtr started = Tweens::NewSequence();
  started->AppendInterval(1.0f);
  Step(1);
  started->AppendCallback(Note("late"));
  EXPECT_EQ(started->size(), 0u);
  EXPECT_FLOAT_EQ(started->Duration(), 1.0f);
}

}  // namespace
