#include "engine/physics/Rigidbody.hpp"

#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace brevo::test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

// Semi-implicit Euler, as the simulation integrates: after n steps a body dropped from rest has
// fallen g * dt^2 * n (n + 1) / 2.
float FallAfter(int steps, float g) { return g * STEP * STEP * steps * (steps + 1) / 2.0f; }

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallingSphereComesToRestOnAStaticBox) {
  Floor();
  Rigidbody* ball = Ball({0, 3, 0});
  Steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(ball->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, BoxScaleIsAppliedToTheShape) {
  // A road piece: unit box scaled to 3 x 0.2 x 100, its top at y = 0.1.
  engine::GameObject* road = StaticBox({0, 0, 50}, {1, 1, 1});
  road->transform()->SetLocalScale({3, 0.2f, 100});
  Rigidbody* ball = Ball({1.2f, 2, 80}, 0.25f);
  Steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 0.35f, 0.03f);
}

TEST_F(RigidbodyTest, FreeFallFollowsTheWorldGravityAsScaledAndRestored) {
  struct Case {
    float scale;
  };
  for (const Case c : {Case{1.0f}, Case{2.0f}, Case{0.5f}}) {
    SCOPED_TRACE(c.scale);
    TearDown();
    SetUp();
    const glm::vec3 original = engine::Physics::gravity();
    engine::Physics::SetGravity(original * c.scale);
    Rigidbody* ball = Ball({0, 100, 0});
    Steps(25);
    EXPECT_NEAR(100.0f - ball->transform()->position().y, FallAfter(25, 9.81f * c.scale), 1e-3f);
    EXPECT_NEAR(ball->velocity().y, -9.81f * c.scale * 25 * STEP, 1e-3f);
    engine::Physics::SetGravity(engine::Physics::gravity() / c.scale);
    EXPECT_EQ(engine::Physics::gravity(), original);
  }
}

TEST_F(RigidbodyTest, GravityCanBeTurnedOffPerBody) {
  Rigidbody* floating = Ball({0, 10, 0});
  floating->SetUseGravity(false);
  Rigidbody* falling = Ball({5, 10, 0});
  Steps(50);
  EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);
  EXPECT_LT(falling->transform()->position().y, 9.0f);
  // And on again.
  floating->SetUseGravity(true);
  Steps(10);
  EXPECT_LT(floating->transform()->position().y, 10.0f);
}

// Sets the body's velocity in every Update, as the run controller steers the blade.
struct Steer : engine::Component {
  Rigidbody* rb = nullptr;
  glm::vec3 velocity{0.0f};
  void Update() override { rb->SetVelocity(velocity); }
};

TEST_F(RigidbodyTest, VelocitySetEveryFrameMovesTheBodyThatFarPerStep) {
  Rigidbody* blade = Ball({0, 1, 0});
  blade->SetUseGravity(false);
  auto* steer = blade->gameObject()->AddComponent<Steer>();
  steer->rb = blade;
  steer->velocity = {0, 0, 5};
  // Frames of 1/60 s: some frames have no step, some one; the distance follows the steps run. The
  // first frame runs no step, and its Update sets the velocity that every step then uses.
  const auto before = world().stepCount();
  RunFor(2.0f, 1.0f / 60.0f);
  const auto steps = world().stepCount() - before;
  EXPECT_GT(steps, 95);
  EXPECT_NEAR(blade->transform()->position().z, 5.0f * STEP * static_cast<float>(steps), 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRules) {
  struct Case {
    ForceMode mode;
    float expectedDv;  // mass 2, push 10 along x, one step
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * STEP},
                        {ForceMode::Acceleration, 10.0f * STEP},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TearDown();
    SetUp();
    Rigidbody* rb = Ball({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    Steps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
    // Forces last one step; velocity changes stay.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
  }
}

TEST_F(RigidbodyTest, RotationFreezeKeepsRotationAgainstSpinAndContacts) {
  for (const bool frozen : {true, false}) {
    SCOPED_TRACE(frozen);
    TearDown();
    SetUp();
    Floor();
    engine::GameObject* go = Object("Crate", {0, 0.6f, 0});
    go->AddComponent<engine::BoxCollider>();
    go->transform()->SetEulerAngles({0, 0, 30});  // lands on an edge, which would tip it over
    const glm::quat start = go->transform()->rotation();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetAngularVelocity({0, 4, 0});
    if (frozen) rb->SetFreezeRotation(true);
    Steps(100);
    const float turned = glm::degrees(glm::angle(go->transform()->rotation() * glm::inverse(start)));
    if (frozen) {
      EXPECT_NEAR(turned, 0.0f, 0.01f);
    } else {
      EXPECT_GT(turned, 10.0f);
    }
  }
}

TEST_F(RigidbodyTest, PositionFreezeHoldsAnAxis) {
  Rigidbody* rb = Ball({0, 5, 0});
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
  rb->SetVelocity({1, 3, 0});
  Steps(50);
  EXPECT_FLOAT_EQ(rb->transform()->position().y, 5.0f);
  EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, TransformTeleportOfADynamicBodyIsHonouredAndKeepsItsVelocity) {
  Rigidbody* ball = Ball({0, 50, 0});
  Steps(10);
  const glm::vec3 v = ball->velocity();
  ball->transform()->SetPosition({5, 20, 3});
  Steps(1);
  const glm::vec3 p = ball->transform()->position();
  EXPECT_NEAR(p.x, 5.0f, 1e-4f);
  EXPECT_NEAR(p.z, 3.0f, 1e-4f);
  // One more step of fall from the new place, at the speed it had.
  EXPECT_NEAR(p.y, 20.0f + (v.y - 9.81f * STEP) * STEP, 1e-3f);
}

TEST_F(RigidbodyTest, ParentMovesCarryAChildBody) {
  engine::GameObject* level = Object("Level", {0, 0, 0});
  engine::GameObject* go = engine::GameObject::Create("Piece", level->transform());
  go->transform()->SetLocalPosition({1, 0, 0});
  go->AddComponent<engine::SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Steps(2);
  level->transform()->SetPosition({0, 0, 10});
  Steps(1);
  EXPECT_NEAR(go->transform()->position().z, 10.0f, 1e-4f);
  EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicMoverPushesADynamicBody) {
  engine::GameObject* pusher = Object("Pusher", {-2, 0.5f, 0});
  pusher->AddComponent<engine::BoxCollider>();
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->SetKinematic(true);
  Floor();
  Rigidbody* crate = Ball({0, 0.5f, 0});
  Steps(5);
  for (int i = 1; i <= 100; ++i) {
    kin->MovePosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});  // 2 units per second
    Steps(1);
  }
  // The mover went where it was told, the gravity of the world not acting on it.
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);
  // The crate was pushed ahead of it: it started 2 units away, the mover went 4.
  EXPECT_GT(crate->transform()->position().x, 2.5f);
}

// A kinematic body's velocity is its motion over the last step, even for a prop that stands still
// for long stretches and whose velocity is therefore not derived again every step.
TEST_F(RigidbodyTest, AKinematicBodysVelocityIsItsMotionAfterStandingStillForLong) {
  engine::GameObject* prop = Object("Prop", {0, 0.5f, 0});
  prop->transform()->SetRotation(engine::Transform::Euler({0, 30, 0}));
  prop->AddComponent<engine::BoxCollider>();
  auto* kin = prop->AddComponent<Rigidbody>();
  kin->SetKinematic(true);
  Steps(20);
  EXPECT_EQ(kin->velocity(), glm::vec3(0.0f));
  // A velocity set by code does not move it: the next step takes it from the motion again.
  kin->SetVelocity({5, 0, 0});
  Steps(1);
  EXPECT_EQ(kin->velocity(), glm::vec3(0.0f));
  EXPECT_NEAR(prop->transform()->position().x, 0.0f, 1e-6f);
  kin->MovePosition({0.04f, 0.5f, 0});
  Steps(1);
  EXPECT_NEAR(kin->velocity().x, 2.0f, 1e-3f);
  Steps(5);  // still again
  EXPECT_NEAR(glm::length(kin->velocity()), 0.0f, 1e-4f);
  prop->transform()->SetPosition({0.0f, 0.5f, 0});
  Steps(1);
  EXPECT_NEAR(kin->velocity().x, -2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, StaticColliderMovedByItsTransformPushesToo) {
  engine::GameObject* wall = StaticBox({-2, 0.5f, 0}, {1, 1, 1}, "Obstacle");
  Floor();
  Rigidbody* crate = Ball({0, 0.5f, 0});
  Steps(5);
  for (int i = 1; i <= 100; ++i) {
    wall->transform()->SetPosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
  }
  EXPECT_GT(crate->transform()->position().x, 2.5f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedAndTheOldValueKept) {
  Rigidbody* rb = Ball({0, 0, 0});
  rb->SetMass(0.0f);
  rb->SetMass(-3.0f);
  rb->SetDrag(-1.0f);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
  Steps(5);
  EXPECT_LT(rb->transform()->position().y, 0.0f);  // still simulated
}

TEST_F(RigidbodyTest, DragSlowsAMovingBody) {
  Rigidbody* rb = Ball({0, 0, 0});
  rb->SetUseGravity(false);
  rb->SetDrag(1.0f);
  rb->SetVelocity({10, 0, 0});
  Steps(50);
  // Each step keeps 1 / (1 + drag * dt) of the speed.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + STEP), 50.0f), 0.05f);
}

}  // namespace
}  // namespace brevo::test
