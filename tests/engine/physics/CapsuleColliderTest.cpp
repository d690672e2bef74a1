#include "engine/physics/CapsuleCollider.hpp"

#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class CapsuleColliderTest : public PhysicsTest {};

TEST_F(CapsuleColliderTest, RestsOnItsSideOrItsEndByDirection) {
  struct Case {
    int direction;
    float radius, height;
    float restY;  // of the centre, on a floor at y = 0
  };
  const Case cases[] = {
      {engine::CapsuleCollider::X_AXIS, 0.3f, 2.0f, 0.3f},
      {engine::CapsuleCollider::Z_AXIS, 0.3f, 2.0f, 0.3f},
      {engine::CapsuleCollider::Y_AXIS, 0.3f, 2.0f, 1.0f},
      {engine::CapsuleCollider::Y_AXIS, 0.5f, 0.4f, 0.5f},  // shorter than its caps: a ball
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    TearDown();
    SetUp();
    Floor();
    engine::GameObject* go = Object("Pencil", {0, 3, 0});
    auto* cap = go->AddComponent<engine::CapsuleCollider>();
    cap->SetDirection(c.direction);
    cap->SetRadius(c.radius);
    cap->SetHeight(c.height);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetFreezeRotation(true);  // a standing capsule would topple
    Steps(150);
    EXPECT_NEAR(go->transform()->position().y, c.restY, 0.03f);
  }
}

TEST_F(CapsuleColliderTest, AWrongDirectionIsRefused) {
  engine::GameObject* go = Object("Pencil", {0, 0, 0});
  auto* cap = go->AddComponent<engine::CapsuleCollider>();
  cap->SetDirection(7);
  EXPECT_EQ(cap->direction(), engine::CapsuleCollider::Y_AXIS);
}

}  // namespace
}  // namespace brevo::test
