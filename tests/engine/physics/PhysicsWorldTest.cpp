#include "engine/physics/PhysicsWorld.hpp"

#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, AtMostFiveStepsRunInAFrame) {
  struct Case {
    float frame;
    int steps;
  };
  // 0.5 s is clamped to 0.1 s by the engine: five steps. A long frame never runs more than five.
  const Case cases[] = {{0.5f, 5}, {0.1f, 5}, {0.02f, 1}, {0.01f, 0}, {0.04f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    TearDown();
    SetUp();
    engine::PhysicsWorld& w = world();
    engine::Rigidbody* ball = Ball({0, 0, 0});
    engine().Tick(c.frame);
    EXPECT_EQ(w.stepCount(), c.steps);
    // Each step moved the ball by one step of fall.
    const float fallen = -ball->transform()->position().y;
    EXPECT_NEAR(fallen, 9.81f * STEP * STEP * c.steps * (c.steps + 1) / 2.0f, 1e-4f);
  }
}

// Changes the body's velocity in FixedUpdate: the same step must use it.
struct FixedPush : engine::Component {
  engine::Rigidbody* rb = nullptr;
  int calls = 0;
  void FixedUpdate() override {
    ++calls;
    rb->SetVelocity({1, 0, 0});
  }
};

TEST_F(PhysicsWorldTest, FixedUpdateRunsBeforeTheStepItBelongsTo) {
  engine::Rigidbody* ball = Ball({0, 0, 0});
  ball->SetUseGravity(false);
  auto* push = ball->gameObject()->AddComponent<FixedPush>();
  push->rb = ball;
  Steps(1);  // the component starts in this frame, after its steps
  const float x0 = ball->transform()->position().x;
  Steps(3);
  EXPECT_EQ(push->calls, 3);
  EXPECT_NEAR(ball->transform()->position().x - x0, 3 * STEP, 1e-5f);
}

TEST_F(PhysicsWorldTest, ABodyAddedAndDestroyedBeforeAnyStepLeavesNothingBehind) {
  engine::Rigidbody* ball = Ball({0, 0, 0});
  engine::DestroyImmediate(ball->gameObject());
  Floor();
  Steps(3);
  EXPECT_EQ(world().contactPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, ColliderSettingsChangedLaterAreRebuilt) {
  Floor();
  engine::Rigidbody* ball = Ball({0, 1, 0});
  Steps(60);
  ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  ball->gameObject()->GetComponent<engine::SphereCollider>()->SetRadius(1.0f);
  Steps(60);
  EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.03f);
  ball->transform()->SetLocalScale(glm::vec3(2.0f));
  Steps(60);
  EXPECT_NEAR(ball->transform()->position().y, 2.0f, 0.03f);
}

TEST_F(PhysicsWorldTest, RemovingTheBodyLeavesItsColliderStatic) {
  Floor();
  engine::Rigidbody* ball = Ball({0, 3, 0});
  Steps(10);
  engine::GameObject* go = ball->gameObject();
  engine::DestroyImmediate(ball);
  const float y = go->transform()->position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(go->transform()->position().y, y);
  // And a body added again picks the collider up.
  go->AddComponent<engine::Rigidbody>();
  Steps(100);
  EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace brevo::test
