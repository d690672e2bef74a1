#include "engine/physics/ContactTracker.hpp"

#include "engine/core/GameObject.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

using engine::ContactPhase;
using engine::ContactTracker;

class ContactTrackerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Colliders only serve as identities here: nothing is stepped.
    a = Object("A", {0, 0, 0})->AddComponent<engine::SphereCollider>();
    b = Object("B", {0, 0, 0})->AddComponent<engine::SphereCollider>();
    c = Object("C", {0, 0, 0})->AddComponent<engine::SphereCollider>();
  }
  engine::ContactPair Pair(engine::Collider* x, engine::Collider* y, bool trigger = false) {
    engine::ContactPair p;
    p.a = x;
    p.b = y;
    p.idA = x->instanceId();
    p.idB = y->instanceId();
    p.trigger = trigger;
    p.normal = {0, 1, 0};
    return p;
  }
  static std::vector<ContactPhase> Phases(const std::vector<engine::ContactEvent>& events) {
    std::vector<ContactPhase> out;
    for (const auto& e : events) out.push_back(e.phase);
    return out;
  }
  engine::Collider *a = nullptr, *b = nullptr, *c = nullptr;
  ContactTracker tracker;
};

TEST_F(ContactTrackerTest, PairsEnterStayAndExitAcrossSteps) {
  tracker.Record(Pair(a, b));
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{ContactPhase::Enter});
  tracker.Record(Pair(b, a));  // the same pair seen from the other side
  tracker.Record(Pair(a, c));
  EXPECT_EQ(Phases(tracker.Finish()), (std::vector<ContactPhase>{ContactPhase::Stay, ContactPhase::Enter}));
  tracker.Record(Pair(a, c));
  // a-b went unseen for one step: still touching, no notice.
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{ContactPhase::Stay});
  tracker.Record(Pair(a, c));
  EXPECT_EQ(Phases(tracker.Finish()), (std::vector<ContactPhase>{ContactPhase::Stay, ContactPhase::Exit}));
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{});
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{ContactPhase::Exit});
  EXPECT_EQ(tracker.pairCount(), 0u);
}

TEST_F(ContactTrackerTest, APairMissingForOneStepStaysWithoutANewEnter) {
  tracker.Record(Pair(a, b));
  tracker.Finish();
  EXPECT_TRUE(tracker.Finish().empty());  // one step unseen
  tracker.Record(Pair(a, b));
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{ContactPhase::Stay});
}

TEST_F(ContactTrackerTest, RecordingFromTheOtherSideFlipsTheNormal) {
  auto p = Pair(b, a);  // b has the larger id, so it is stored as side b
  tracker.Record(p);
  const auto events = tracker.Finish();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].pair.a.Get(), a);
  EXPECT_EQ(events[0].pair.normal, glm::vec3(0, -1, 0));
}

TEST_F(ContactTrackerTest, ATriggerAndACollisionOfTheSameCollidersAreTwoPairs) {
  tracker.Record(Pair(a, b, false));
  tracker.Finish();
  tracker.Record(Pair(a, b, true));
  const auto first = tracker.Finish();
  EXPECT_EQ(Phases(first), std::vector<ContactPhase>{ContactPhase::Enter});
  EXPECT_TRUE(first[0].pair.trigger);
  tracker.Record(Pair(a, b, true));
  const auto second = tracker.Finish();
  EXPECT_EQ(Phases(second), (std::vector<ContactPhase>{ContactPhase::Stay, ContactPhase::Exit}));
  EXPECT_FALSE(second[1].pair.trigger);
}

TEST_F(ContactTrackerTest, ForgetReturnsOnlyThePairsOfThatCollider) {
  tracker.Record(Pair(a, b));
  tracker.Record(Pair(b, c));
  tracker.Record(Pair(a, c));
  tracker.Finish();
  const auto gone = tracker.Forget(b->instanceId());
  EXPECT_EQ(gone.size(), 2u);
  EXPECT_EQ(tracker.pairCount(), 1u);
  // The forgotten pairs raise no second exit later.
  tracker.Finish();
  EXPECT_EQ(Phases(tracker.Finish()), std::vector<ContactPhase>{ContactPhase::Exit});
}

TEST_F(ContactTrackerTest, ForgetTellsWhetherTheOtherSideStillAwaitsTheEnter) {
  tracker.Record(Pair(a, b));
  tracker.Finish();  // its enter is not raised
  auto gone = tracker.Forget(a->instanceId());
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_TRUE(gone[0].enterDue);
  tracker.Record(Pair(a, c));
  for (const auto& e : tracker.Finish()) tracker.Deliver(e);
  gone = tracker.Forget(c->instanceId());
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_FALSE(gone[0].enterDue);
}

TEST_F(ContactTrackerTest, NoticesOfAPairForgottenBeforeTheyAreRaisedAreDropped) {
  auto* log = a->gameObject()->AddComponent<ContactLog>();
  tracker.Record(Pair(a, b, true));
  tracker.Record(Pair(a, c, true));
  for (const auto& e : tracker.Finish()) tracker.Deliver(e);
  tracker.Record(Pair(a, b, true));
  tracker.Record(Pair(a, c, true));
  const auto stays = tracker.Finish();
  tracker.Forget(b->instanceId());
  for (const auto& e : stays) tracker.Deliver(e);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter Untagged", "TriggerEnter Untagged",
                                                  "TriggerStay Untagged"}));
}

// A crowd of pairs at once (more than a step usually has): every pair keeps its own history, events
// keep the order pairs were recorded in, and a collider that touches many of them takes all of
// them, and only them, when it leaves.
TEST_F(ContactTrackerTest, ManyPairsAtOnceKeepTheirOwnPhasesAndOrder) {
  constexpr int N = 40;
  std::vector<engine::Collider*> cs;
  for (int i = 0; i < 2 * N; ++i) {
    cs.push_back(Object("P" + std::to_string(i), {0, 0, 0})->AddComponent<engine::SphereCollider>());
  }
  // Pair i: cs[i] with one of the second half, made in a scrambled order (ids either way round),
  // every third one a trigger; a also touches every fifth of the first half.
  auto partner = [&](int i) { return cs[static_cast<std::size_t>(N + (i * 7 + 3) % N)]; };
  auto pairOf = [&](int i) { return Pair(i % 2 == 0 ? cs[static_cast<std::size_t>(i)] : partner(i),
                                         i % 2 == 0 ? partner(i) : cs[static_cast<std::size_t>(i)], i % 3 == 0); };
  auto ids = [](const engine::ContactEvent& e) { return std::pair{e.pair.idA, e.pair.idB}; };
  auto idsOf = [](const engine::ContactPair& p) {
    return p.idA < p.idB ? std::pair{p.idA, p.idB} : std::pair{p.idB, p.idA};
  };
  std::vector<std::pair<std::uint64_t, std::uint64_t>> order;
  for (int i = N - 1; i >= 0; --i) {
    tracker.Record(pairOf(i));
    tracker.Record(pairOf(i));  // a second point of the same pair
    order.push_back(idsOf(pairOf(i)));
  }
  for (int i = 0; i < N; i += 5) {
    tracker.Record(Pair(a, cs[static_cast<std::size_t>(i)]));
    order.push_back(idsOf(Pair(a, cs[static_cast<std::size_t>(i)])));
  }
  const auto first = tracker.Finish();
  ASSERT_EQ(first.size(), order.size());
  for (std::size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k].phase, ContactPhase::Enter) << k;
    EXPECT_EQ(ids(first[k]), order[k]) << k;
  }
  EXPECT_FALSE(tracker.Recorded(first[0].pair.idA, first[0].pair.idB, first[0].pair.trigger));  // a new step

  // Even pairs go on touching, odd ones part; the pairs with a are seen again, in another order.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> stays;
  for (int i = 0; i < N; i += 2) {
    tracker.Record(pairOf(i));
    stays.push_back(idsOf(pairOf(i)));
    EXPECT_TRUE(tracker.Recorded(partner(i)->instanceId(), cs[static_cast<std::size_t>(i)]->instanceId(), i % 3 == 0));
    EXPECT_FALSE(tracker.Recorded(cs[static_cast<std::size_t>(i)]->instanceId(), partner(i)->instanceId(), i % 3 != 0));
  }
  for (int i = 35; i >= 0; i -= 5) {
    tracker.Record(Pair(cs[static_cast<std::size_t>(i)], a));
    stays.push_back(idsOf(Pair(a, cs[static_cast<std::size_t>(i)])));
  }
  const auto second = tracker.Finish();
  ASSERT_EQ(second.size(), stays.size());  // the odd pairs are only one step unseen
  for (std::size_t k = 0; k < second.size(); ++k) {
    EXPECT_EQ(second[k].phase, ContactPhase::Stay) << k;
    EXPECT_EQ(ids(second[k]), stays[k]) << k;
  }

  // a leaves: its eight pairs end, and nothing else does.
  const auto gone = tracker.Forget(a->instanceId());
  ASSERT_EQ(gone.size(), 8u);
  for (const auto& end : gone) EXPECT_TRUE(end.pair.idA == a->instanceId() || end.pair.idB == a->instanceId());
  EXPECT_EQ(tracker.pairCount(), static_cast<std::size_t>(N));

  for (int i = 0; i < N; i += 2) tracker.Record(pairOf(i));
  const auto third = tracker.Finish();
  std::size_t stayed = 0, exited = 0;
  for (const auto& e : third) {
    if (e.phase == ContactPhase::Stay) ++stayed;
    if (e.phase == ContactPhase::Exit) {
      ++exited;
      EXPECT_NE(e.pair.idA, a->instanceId());
    }
  }
  EXPECT_EQ(stayed, static_cast<std::size_t>(N / 2));
  EXPECT_EQ(exited, static_cast<std::size_t>(N / 2));  // the odd pairs, two steps unseen
  EXPECT_EQ(tracker.pairCount(), static_cast<std::size_t>(N / 2));
}

}  // namespace
}  // namespace brevo::test
