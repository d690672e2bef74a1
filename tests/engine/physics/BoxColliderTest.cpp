#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class BoxColliderTest : public PhysicsTest {};

TEST_F(BoxColliderTest, CenterAndSizeAreScaledWithTheObject) {
  struct Case {
    glm::vec3 center, size, scale;
    float top;  // of the box, in the world
  };
  const Case cases[] = {
      {{0, 0, 0}, {4, 1, 4}, {1, 1, 1}, 0.5f},
      {{0, 1, 0}, {4, 1, 4}, {1, 1, 1}, 1.5f},
      {{0, 1, 0}, {4, 1, 4}, {1, 2, 1}, 3.0f},
      {{0, 0, 0}, {2, 0.5f, 2}, {2, 2, 2}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    TearDown();
    SetUp();
    engine::GameObject* box = StaticBox({0, 0, 0}, c.size);
    box->GetComponent<engine::BoxCollider>()->SetCenter(c.center);
    box->transform()->SetLocalScale(c.scale);
    engine::Rigidbody* ball = Ball({0, c.top + 1.0f, 0}, 0.25f);
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, c.top + 0.25f, 0.03f);
  }
}

TEST_F(BoxColliderTest, AZeroSizeBoxIsLoggedAndThickenedRatherThanLost) {
  engine::Log::StartCapture();
  StaticBox({0, 0, 0}, {4, 0, 4});
  engine::Rigidbody* ball = Ball({0, 1, 0}, 0.25f);
  Steps(100);
  EXPECT_TRUE(engine::Log::Captured("is flat; thickened"));
  engine::Log::StopCapture();
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

}  // namespace
}  // namespace brevo::test
