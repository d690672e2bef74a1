// Contact notices as game components hear them, through whole engine frames.
#include "engine/core/GameObject.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace brevo::test {
namespace {

using engine::Rigidbody;
using Lines = std::vector<std::string>;

class ContactsTest : public PhysicsTest {
 protected:
  // A blade gliding along z at 5 units per second, no gravity.
  Rigidbody* Blade(const glm::vec3& at = {0, 0, 0}) {
    Rigidbody* rb = Ball(at, 0.25f, "Player");
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    return rb;
  }
  engine::GameObject* Fruit(const glm::vec3& at) {
    engine::GameObject* go = Object("Apple", at, "Fruit");
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(0.25f);
    s->SetTrigger(true);
    return go;
  }
};

TEST_F(ContactsTest, TriggerEnterStayExitReachBothSidesWithTheOtherObject) {
  Rigidbody* blade = Blade();
  auto* bladeLog = blade->gameObject()->AddComponent<ContactLog>();
  auto* fruitLog = Fruit({0, 0, 2})->AddComponent<ContactLog>();
  Steps(50);  // 5 units: through the fruit and well past it
  EXPECT_EQ(bladeLog->Phases(), (Lines{"TriggerEnter Fruit", "TriggerStay Fruit", "TriggerExit Fruit"}));
  EXPECT_EQ(fruitLog->Phases(), (Lines{"TriggerEnter Player", "TriggerStay Player", "TriggerExit Player"}));
  EXPECT_EQ(bladeLog->Count("TriggerEnter Fruit"), 1);
  // Overlap lasts while centres are within 0.5 of each other: 1 unit at 0.1 a step.
  EXPECT_NEAR(bladeLog->Count("TriggerStay Fruit"), 9, 2);
  // A trigger pushes nothing.
  EXPECT_NEAR(blade->velocity().z, 5.0f, 1e-4f);
  EXPECT_EQ(world().contactPairCount(), 0u);
}

TEST_F(ContactsTest, DisabledComponentsAndInactiveObjectsHearNothing) {
  Rigidbody* blade = Blade();
  auto* off = blade->gameObject()->AddComponent<ContactLog>();
  auto* on = blade->gameObject()->AddComponent<ContactLog>();
  off->SetEnabled(false);
  engine::GameObject* hidden = Fruit({0, 0, 1});
  hidden->SetActive(false);
  Fruit({0, 0, 2});
  Steps(50);
  EXPECT_TRUE(off->lines.empty());
  EXPECT_EQ(on->Count("TriggerEnter Fruit"), 1);  // the inactive fruit takes no part
}

// Components that each hear one kind of notice, beside ones that hear none.
struct HearsTriggerEnter : engine::Component {
  int n = 0;
  void OnTriggerEnter(engine::Collider*) override { ++n; }
};
struct HearsTriggerStay : engine::Component {
  int n = 0;
  void OnTriggerStay(engine::Collider*) override { ++n; }
};
struct HearsTriggerExit : engine::Component {
  int n = 0;
  void OnTriggerExit(engine::Collider*) override { ++n; }
};
struct HearsCollisionEnter : engine::Component {
  int n = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++n; }
};
struct HearsCollisionStay : engine::Component {
  int n = 0;
  void OnCollisionStay(const engine::Collision&) override { ++n; }
};
struct HearsCollisionExit : engine::Component {
  int n = 0;
  void OnCollisionExit(const engine::Collision&) override { ++n; }
};
struct HearsNothing : engine::Component {};

// A component goes on hearing the kinds of notice its class hears, whatever notices it and the
// components beside it were given before that they do not hear, and hears each one once.
class NoticeKinds : public ContactsTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoticeKinds, EachKindOfNoticeReachesExactlyTheComponentsThatHearIt) {
  struct Case {
    const char* what;
    std::function<Rigidbody*()> make;
    std::function<void(Rigidbody*)> play;
    int enters, exits;
  };
  const Case cases[] = {
      {"a blade through two fruit",
       [this] {
         Fruit({0, 0, 2});
         Fruit({0, 0, 4});
         return Blade();
       },
       [this](Rigidbody*) { Steps(100); }, 2, 2},
      {"a ball landing twice", [this] {
         Floor("Bg");
         return Ball({0, 1, 0});
       },
       [this](Rigidbody* ball) {
         for (int bounce = 0; bounce < 2; ++bounce) {
           Steps(60);
           ball->SetVelocity({0, 4, 0});
           Steps(5);
         }
         Steps(60);
       },
       3, 2},
  };
  const Case& c = cases[GetParam()];
  SCOPED_TRACE(c.what);
  Rigidbody* body = c.make();
  engine::GameObject* go = body->gameObject();
  go->AddComponent<HearsNothing>();
  auto* te = go->AddComponent<HearsTriggerEnter>();
  auto* ts = go->AddComponent<HearsTriggerStay>();
  auto* tx = go->AddComponent<HearsTriggerExit>();
  go->AddComponent<HearsNothing>();
  auto* ce = go->AddComponent<HearsCollisionEnter>();
  auto* cs = go->AddComponent<HearsCollisionStay>();
  auto* cx = go->AddComponent<HearsCollisionExit>();
  auto* log = go->AddComponent<ContactLog>();
  c.play(body);
  auto count = [log](const std::string& kind) {
    int n = 0;
    for (const std::string& l : log->lines) n += l.rfind(kind + " ", 0) == 0 ? 1 : 0;
    return n;
  };
  const std::pair<const char*, int> heard[] = {{"TriggerEnter", te->n},   {"TriggerStay", ts->n},
                                               {"TriggerExit", tx->n},    {"CollisionEnter", ce->n},
                                               {"CollisionStay", cs->n}, {"CollisionExit", cx->n}};
  int kinds = 0;
  for (const auto& [kind, n] : heard) {
    EXPECT_EQ(n, count(kind)) << kind;
    kinds += n > 0 ? 1 : 0;
  }
  EXPECT_EQ(kinds, 3) << "enter, stay and exit of one kind";
  EXPECT_EQ(std::max(te->n, ce->n), c.enters);
  EXPECT_EQ(std::max(tx->n, cx->n), c.exits);
}

INSTANTIATE_TEST_SUITE_P(Contacts, NoticeKinds, ::testing::Values(0, 1));

TEST_F(ContactsTest, StaticTriggersDoNotTouchOtherStaticColliders) {
  auto* log = Fruit({0, 0, 0})->AddComponent<ContactLog>();
  StaticBox({0, 0, 0}, {2, 2, 2});
  Steps(5);
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactsTest, CollisionEnterAndExitForADynamicBodyOnAStaticOne) {
  Floor("Bg");
  Rigidbody* ball = Ball({0, 1, 0});
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  Steps(60);
  ASSERT_FALSE(log->collisions.empty());
  EXPECT_EQ(log->lines.front(), "CollisionEnter Bg");
  const engine::Collision& hit = log->collisions.front();
  EXPECT_EQ(hit.gameObject->tag(), "Bg");
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);        // from the floor toward the ball
  EXPECT_GT(hit.relativeVelocity.y, 3.0f);       // the floor comes up at the falling ball
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  EXPECT_EQ(log->Phases().back(), "CollisionStay Bg");
  // Thrown up, it leaves the floor.
  ball->SetVelocity({0, 8, 0});
  Steps(10);
  EXPECT_EQ(log->Phases().back(), "CollisionExit Bg");
  EXPECT_EQ(log->Count("CollisionEnter Bg"), 1);
}

TEST_F(ContactsTest, KinematicAgainstStaticRaisesNoCollision) {
  Floor("Bg");
  engine::GameObject* go = Object("Mover", {0, 0.4f, 0});
  go->AddComponent<engine::BoxCollider>();
  go->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* log = go->AddComponent<ContactLog>();
  Steps(10);
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactsTest, NoticesOfAChildColliderReachTheBodyObjectToo) {
  Floor("Bg");
  engine::GameObject* body = Object("Blade", {0, 1, 0}, "Wheel");
  body->AddComponent<Rigidbody>();
  auto* bodyLog = body->AddComponent<ContactLog>();
  engine::GameObject* part = engine::GameObject::Create("Gear", body->transform());
  part->SetTag("Wheel");
  part->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  auto* partLog = part->AddComponent<ContactLog>();
  Steps(60);
  EXPECT_EQ(bodyLog->Count("CollisionEnter Bg"), 1);
  EXPECT_EQ(partLog->Count("CollisionEnter Bg"), 1);
  EXPECT_NEAR(body->transform()->position().y, 0.3f, 0.03f);
}

TEST_F(ContactsTest, ATriggerRidingOnABodyMovesWithItAndReports) {
  engine::GameObject* body = Object("Blade", {0, 0, 0}, "Player");
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 5});
  engine::GameObject* sensor = engine::GameObject::Create("Sensor", body->transform());
  sensor->SetTag("Player");
  auto* s = sensor->AddComponent<engine::SphereCollider>();
  s->SetTrigger(true);
  s->SetRadius(0.25f);
  auto* log = body->AddComponent<ContactLog>();
  engine::GameObject* gold = StaticBox({0, 0, 3}, {0.5f, 0.5f, 0.5f}, "Gold");
  auto* goldLog = gold->AddComponent<ContactLog>();
  Steps(60);
  EXPECT_EQ(log->Phases(), (Lines{"TriggerEnter Gold", "TriggerStay Gold", "TriggerExit Gold"}));
  EXPECT_EQ(goldLog->Count("TriggerEnter Player"), 1);
}

// The other object is destroyed by the handler of its own enter notice.
enum class Kill { Destroy, DestroyImmediate, Deactivate };

class DestroyInNotice : public ContactsTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(DestroyInNotice, IsSafeAndTheSurvivorHearsTheExit) {
  Rigidbody* blade = Blade();
  auto* bladeLog = blade->gameObject()->AddComponent<ContactLog>();
  engine::GameObject* fruit = Fruit({0, 0, 1});
  engine::Handle<engine::GameObject> fruitHandle(fruit);
  auto* fruitLog = fruit->AddComponent<ContactLog>();
  const Kill kill = GetParam();
  bladeLog->onTriggerEnter = [kill](engine::Collider* other) {
    switch (kill) {
      case Kill::Destroy: engine::Destroy(other->gameObject()); break;
      case Kill::DestroyImmediate: engine::DestroyImmediate(other->gameObject()); break;
      case Kill::Deactivate: other->gameObject()->SetActive(false); break;
    }
  };
  // A second fruit further on must still be reported normally.
  Fruit({0, 0, 3});
  Steps(60);
  EXPECT_EQ(bladeLog->Count("TriggerEnter Fruit"), 2);
  EXPECT_EQ(bladeLog->Count("TriggerExit Fruit"), 2);
  EXPECT_EQ(bladeLog->Phases().front(), "TriggerEnter Fruit");
  EXPECT_EQ(world().contactPairCount(), 0u);
  if (kill == Kill::Deactivate) {
    // The blade's handler ran first: the fruit's own notice for that step was skipped.
    EXPECT_TRUE(fruitHandle.IsAlive());
    EXPECT_TRUE(fruitLog->lines.empty());
  } else {
    EXPECT_FALSE(fruitHandle.IsAlive());
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyInNotice, ::testing::Values(Kill::Destroy, Kill::DestroyImmediate, Kill::Deactivate),
                         [](const auto& info) {
                           switch (info.param) {
                             case Kill::Destroy: return std::string("Destroy");
                             case Kill::DestroyImmediate: return std::string("DestroyImmediate");
                             default: return std::string("Deactivate");
                           }
                         });

TEST_F(ContactsTest, DestroyingTheBodyItselfInsideItsNoticeIsSafe) {
  auto* floorLog = Floor("Bg")->AddComponent<ContactLog>();
  Rigidbody* ball = Ball({0, 1, 0});
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  engine::GameObject* self = ball->gameObject();
  log->onCollisionEnter = [self](const engine::Collision&) { engine::DestroyImmediate(self); };
  Steps(60);
  EXPECT_EQ(floorLog->Phases(), (Lines{"CollisionEnter Player", "CollisionExit Player"}));
  EXPECT_EQ(world().contactPairCount(), 0u);
}

// Hides its own object from inside its enter notice.
struct HideOnEnter : engine::Component {
  void OnTriggerEnter(engine::Collider*) override { gameObject()->SetActive(false); }
};

TEST_F(ContactsTest, ASideThatHidesItselfInItsEnterStillGivesTheOtherSideEnterThenExit) {
  // Made before the blade, the door has the lower id and hears the enter first.
  engine::GameObject* door = Object("Door", {0, 0, 1}, "Door");
  auto* box = door->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  door->AddComponent<HideOnEnter>();
  Rigidbody* blade = Blade();
  auto* log = blade->gameObject()->AddComponent<ContactLog>();
  Steps(30);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_EQ(log->Phases(), (Lines{"TriggerEnter Door", "TriggerExit Door"}));
  EXPECT_EQ(world().contactPairCount(), 0u);
}

TEST_F(ContactsTest, AColliderHiddenByAnEarlierNoticeOfTheStepHearsEnterThenExitOnly) {
  // Two triggers entered in the same step: whichever notice comes first hides the other one,
  // whose own enter is still to be raised.
  engine::GameObject* fruit = Fruit({0, 0, 1});
  engine::GameObject* gold = Fruit({0, 0, 1});
  gold->SetTag("Gold");
  Rigidbody* blade = Blade();
  auto* log = blade->gameObject()->AddComponent<ContactLog>();
  engine::GameObject* hidden = nullptr;
  log->onTriggerEnter = [&](engine::Collider* other) {
    if (hidden) return;
    hidden = other->gameObject() == fruit ? gold : fruit;
    hidden->SetActive(false);
  };
  Steps(30);
  ASSERT_NE(hidden, nullptr);
  for (const std::string tag : {"Fruit", "Gold"}) {
    Lines heard;
    for (const auto& l : log->lines) {
      if (l.ends_with(" " + tag)) heard.push_back(l);
    }
    if (tag == hidden->tag()) {
      EXPECT_EQ(heard, (Lines{"TriggerEnter " + tag, "TriggerExit " + tag}));
    } else {
      EXPECT_EQ(log->Count("TriggerEnter " + tag), 1);
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back(), "TriggerExit " + tag);
    }
  }
  EXPECT_EQ(world().contactPairCount(), 0u);
}

TEST_F(ContactsTest, DisablingAColliderEndsItsContacts) {
  Rigidbody* blade = Blade();
  blade->SetVelocity({0, 0, 0});
  auto* log = blade->gameObject()->AddComponent<ContactLog>();
  engine::GameObject* fruit = Fruit({0, 0, 0.2f});
  Steps(3);
  EXPECT_EQ(log->Phases(), (Lines{"TriggerEnter Fruit", "TriggerStay Fruit"}));
  fruit->GetComponent<engine::SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(log->lines.back(), "TriggerExit Fruit");
  Steps(3);
  EXPECT_EQ(log->lines.back(), "TriggerExit Fruit");
  // Enabled again, it is a new contact.
  fruit->GetComponent<engine::SphereCollider>()->SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log->Count("TriggerEnter Fruit"), 2);
}

// The run that the game's "Ball ignores Player" rule was suspected of covering up: a blade cuts
// fruit into hull halves that appear inside it, pushes through them, and passes further triggers.
// No layer rule here; the blade cannot be pushed sideways, so every trigger on its line must be
// heard exactly once each way, however many halves it is touching.
class BladeThroughHalves : public ContactsTest, public ::testing::WithParamInterface<int> {
 protected:
  // Half of a ball of radius r cut along x, as the points of its hull.
  static std::vector<glm::vec3> HalfBall(bool left, float r) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i <= 6; ++i) {
      const float th = 3.14159265f * static_cast<float>(i) / 6.0f;
      for (int j = 0; j < 8; ++j) {
        const float ph = 2.0f * 3.14159265f * static_cast<float>(j) / 8.0f;
        glm::vec3 p{r * std::sin(th) * std::cos(ph), r * std::cos(th), r * std::sin(th) * std::sin(ph)};
        p.x = left ? -std::abs(p.x) : std::abs(p.x);
        pts.push_back(p);
      }
    }
    return pts;
  }
};

TEST_P(BladeThroughHalves, EveryTriggerAheadIsEnteredAndLeftOnce) {
  const int halvesPerCut = GetParam();
  StaticBox({0, -0.5f, 10}, {10, 1, 40}, "Bg");
  // The game's blade: a thin box on a body without gravity, driven forward by velocity.
  engine::GameObject* bladeObject = Object("Blade", {0, 0.5f, 0}, "Wheel");
  auto* blade = bladeObject->AddComponent<Rigidbody>();
  blade->SetUseGravity(false);
  blade->SetConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionY |
                        engine::RigidbodyConstraints::FreezeRotation);
  bladeObject->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 1, 0.9f});
  auto* log = bladeObject->AddComponent<ContactLog>();
  std::map<std::string, int> enters, exits;
  int cut = 0, halves = 0;
  log->onTriggerEnter = [&](engine::Collider* other) {
    engine::GameObject* fruit = other->gameObject();
    ++enters[fruit->name()];
    if (!fruit->CompareTag("Fruit")) return;
    // As the game cuts: halves at the fruit, made inside the notice, each a dynamic hull.
    for (int k = 0; k < halvesPerCut; ++k) {
      engine::GameObject* half = Object("Half", fruit->transform()->position(), "Half");
      auto* hull = half->AddComponent<engine::MeshCollider>();
      hull->SetConvex(true);
      hull->SetMesh(HalfBall(k % 2 == 0, 0.375f));
      auto* body = half->AddComponent<Rigidbody>();
      // Every other cut the halves hang in place, so the blade has to shove them along.
      if (cut % 2 == 0) body->SetUseGravity(false);
      ++halves;
    }
    ++cut;
    engine::Destroy(fruit);
  };
  struct ExitCount : engine::Component {
    std::map<std::string, int>* exits = nullptr;
    void OnTriggerExit(engine::Collider* c) override { ++(*exits)[c->gameObject()->name()]; }
  };
  bladeObject->AddComponent<ExitCount>()->exits = &exits;
  int touchedHalves = 0;
  log->onCollisionEnter = [&](const engine::Collision& c) { touchedHalves += c.gameObject->CompareTag("Half") ? 1 : 0; };

  std::vector<std::string> triggers;
  for (int i = 0; i < 12; ++i) {
    const bool fruit = i % 3 != 2;
    const std::string name = (fruit ? "Fruit" : "Gate") + std::to_string(i);
    engine::GameObject* t = Object(name, {0, 0.45f, 2.0f + 1.1f * static_cast<float>(i)}, fruit ? "Fruit" : "Gate");
    auto* s = t->AddComponent<engine::SphereCollider>();
    s->SetRadius(0.375f);
    s->SetTrigger(true);
    triggers.push_back(name);
  }
  // The game sets the blade's velocity once a frame; frames are uneven, up to five steps each.
  const float frames[] = {1.0f / 60, 1.0f / 60, 0.05f, 1.0f / 30, 0.1f};
  for (int f = 0; f < 400 && bladeObject->transform()->position().z < 17.0f; ++f) {
    blade->SetVelocity({0, 0, 6});
    Frames(1, frames[f % 5]);
  }
  ASSERT_GT(bladeObject->transform()->position().z, 17.0f);
  EXPECT_EQ(halves, 8 * halvesPerCut);
  EXPECT_GT(touchedHalves, halves / 2);  // it really did run into them
  for (const std::string& name : triggers) {
    EXPECT_EQ(enters[name], 1) << name;
    EXPECT_EQ(exits[name], 1) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Halves, BladeThroughHalves, ::testing::Values(2, 8));

}  // namespace
}  // namespace brevo::test
