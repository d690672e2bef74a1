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

}  // namespace
}  // namespace brevo::test
