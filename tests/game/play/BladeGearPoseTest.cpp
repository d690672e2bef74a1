// The shipped blade turns only its gear towards the camera behind it, whichever way it steers.
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "tests/game/play/PlayFixture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace brevo {
namespace {

class BladeGearPoseTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::PlayTest::RegisterSceneComponents();
  }
};

TEST_F(BladeGearPoseTest, TheGearFacesBackwardsAtASlantWhileTheBodySteersAndKeepsItsCollider) {
  engine::GameObject* blade = engine::Resources::Instantiate("Brevo/Prefabs/Blade");
  ASSERT_NE(blade, nullptr);
  engine::Transform* gear = blade->transform()->Find("Gear");
  ASSERT_NE(gear, nullptr);
  auto* box = blade->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const glm::vec3 boxSize = box->size(), boxCenter = box->center();

  const glm::vec3 towardsCamera(0.0f, 0.0f, -1.0f);
  float lastFacing = -2.0f;
  // The body's heading as the run sets it while steering, from hard left to hard right.
  for (float bodyYaw : {-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(bodyYaw);
    blade->transform()->SetEulerAngles({0.0f, bodyYaw, 0.0f});
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      // The gear's face (its axle) points well back towards the camera, never edge on...
      const float facing = glm::dot(gear->right(), towardsCamera);
      EXPECT_GE(facing, std::sin(glm::radians(35.0f))) << "frame " << i;
      // ...and it spins about that axle.
      EXPECT_NEAR(gear->right().y, 0.0f, 1e-4f);
    }
    // A swerve still shows: the more the body turns right, the more the face turns back.
    const float facing = glm::dot(gear->right(), towardsCamera);
    EXPECT_GT(facing, lastFacing);
    lastFacing = facing;
    // The body, its collider and its heading are the run's, untouched by the gear.
    EXPECT_NEAR(glm::dot(blade->transform()->forward(), glm::vec3(std::sin(glm::radians(bodyYaw)), 0.0f,
                                                                  std::cos(glm::radians(bodyYaw)))),
                1.0f, 1e-4f);
    EXPECT_EQ(box->size(), boxSize);
    EXPECT_EQ(box->center(), boxCenter);
  }
}

}  // namespace
}  // namespace brevo
