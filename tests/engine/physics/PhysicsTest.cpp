// The facade: gravity and the collision matrix of layers in a running world.
#include "engine/physics/Physics.hpp"

#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

using engine::Physics;

class LayersInTheWorld : public PhysicsTest {
 protected:
  // A ball dropped onto a floor of the given layer, from a body of another.
  struct Drop {
    engine::Rigidbody* ball;
    ContactLog* log;
  };
  Drop DropOnto(const std::string& ballLayer, const std::string& floorLayer) {
    engine::GameObject* floor = Floor();
    floor->SetLayer(Physics::LayerNameToIndex(floorLayer));
    engine::Rigidbody* ball = Ball({0, 1, 0});
    ball->gameObject()->SetLayer(Physics::LayerNameToIndex(ballLayer));
    return {ball, ball->gameObject()->AddComponent<ContactLog>()};
  }
};

TEST_F(LayersInTheWorld, IgnoredLayersPassThroughWithoutNoticesWhileOthersCollide) {
  Physics::IgnoreLayerCollision(Physics::LayerNameToIndex("Ball"), Physics::LayerNameToIndex("Player"));
  const Drop through = DropOnto("Ball", "Player");
  engine::Rigidbody* other = Ball({5, 1, 0});
  other->gameObject()->SetLayer(Physics::LayerNameToIndex("Road"));
  auto* otherLog = other->gameObject()->AddComponent<ContactLog>();
  Steps(60);
  EXPECT_LT(through.ball->transform()->position().y, -2.0f);
  EXPECT_TRUE(through.log->lines.empty());
  EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.03f);
  EXPECT_EQ(otherLog->Count("CollisionEnter Bg"), 1);
}

TEST_F(LayersInTheWorld, TriggersObeyTheMatrixToo) {
  Physics::IgnoreLayerCollision(Physics::LayerNameToIndex("Ball"), Physics::LayerNameToIndex("Player"));
  engine::Rigidbody* half = Ball({0, 0, 0});
  half->SetUseGravity(false);
  half->gameObject()->SetLayer(Physics::LayerNameToIndex("Ball"));
  engine::GameObject* blade = Object("Blade", {0, 0, 0}, "Wheel");
  blade->SetLayer(Physics::LayerNameToIndex("Player"));
  blade->AddComponent<engine::SphereCollider>()->SetTrigger(true);
  auto* log = half->gameObject()->AddComponent<ContactLog>();
  Steps(5);
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(LayersInTheWorld, ALayerSetAfterTheBodyExistsIsHonoured) {
  // The cut halves get their layer after their collider and body.
  Physics::IgnoreLayerCollision(Physics::LayerNameToIndex("Ball"), Physics::LayerNameToIndex("Player"));
  const Drop d = DropOnto("Default", "Player");
  Steps(60);  // resting on the floor: the pair is cached by now
  ASSERT_NEAR(d.ball->transform()->position().y, 0.5f, 0.03f);
  d.ball->gameObject()->SetLayer(Physics::LayerNameToIndex("Ball"));
  Steps(60);
  EXPECT_LT(d.ball->transform()->position().y, -2.0f);
  EXPECT_EQ(d.log->Phases().back(), "CollisionExit Bg");
}

TEST_F(LayersInTheWorld, AStaticColliderChangingLayerIsHonoured) {
  Physics::IgnoreLayerCollision(Physics::LayerNameToIndex("Ball"), Physics::LayerNameToIndex("Player"));
  engine::GameObject* floor = Floor();
  engine::Rigidbody* ball = Ball({0, 1, 0});
  ball->gameObject()->SetLayer(Physics::LayerNameToIndex("Ball"));
  Steps(60);
  ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  floor->SetLayer(Physics::LayerNameToIndex("Player"));
  Steps(60);
  EXPECT_LT(ball->transform()->position().y, -2.0f);
}

TEST_F(LayersInTheWorld, ChangingTheMatrixWhileTouchingEndsTheContact) {
  const Drop d = DropOnto("Ball", "Player");
  Steps(60);
  ASSERT_NEAR(d.ball->transform()->position().y, 0.5f, 0.03f);
  Physics::IgnoreLayerCollision(Physics::LayerNameToIndex("Ball"), Physics::LayerNameToIndex("Player"));
  Steps(30);
  EXPECT_EQ(d.log->Phases().back(), "CollisionExit Bg");
  EXPECT_LT(d.ball->transform()->position().y, 0.0f);
}

TEST_F(PhysicsTest, GravityDefaultsToEarthAndFeedsBodiesAlreadyFalling) {
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
  engine::Rigidbody* ball = Ball({0, 0, 0});
  Steps(10);
  Physics::SetGravity({0, 0, 0});
  const glm::vec3 v = ball->velocity();
  Steps(10);
  EXPECT_EQ(ball->velocity(), v);
  Physics::SetGravity({0, 9.81f, 0});
  Steps(10);
  EXPECT_NEAR(ball->velocity().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace brevo::test
