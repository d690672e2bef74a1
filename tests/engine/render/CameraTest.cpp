#include "engine/render/Camera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

// Conversions only: these run without a window, on Device's default portrait screen.
class CameraTest : public EngineTest {
 protected:
  engine::Camera* Make(const char* name, const glm::vec3& pos, const glm::vec3& euler = glm::vec3(0.0f)) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
  static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }
};

TEST_F(CameraTest, LooksAlongPlusZWithPlusXRightAndPlusYUp) {
  engine::Camera* cam = Make("cam", {0, 0, -10});
  const float w = float(engine::Device::ScreenWidth()), h = float(engine::Device::ScreenHeight());
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {w / 2, h / 2, 10});
  const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 0});
  const glm::vec3 up = cam->WorldToScreenPoint({0, 1, 0});
  EXPECT_GT(right.x, w / 2);
  EXPECT_NEAR(right.y, h / 2, 1e-3f);
  EXPECT_LT(up.y, h / 2) << "screen y grows downwards";
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "a point behind has negative depth";
}

TEST_F(CameraTest, TopOfTheScreenMatchesTheFieldOfView) {
  engine::Camera* cam = Make("cam", {0, 0, 0});
  cam->fieldOfView = 90.0f;
  // With a 90 degree vertical field, at distance d the top edge of the screen is d above the axis.
  const glm::vec3 top = cam->ScreenToWorldPoint({engine::Device::ScreenWidth() / 2.0f, 0.0f, 5.0f});
  ExpectNear(top, {0, 5, 5});
}

struct RoundTripCase {
  glm::vec3 cameraPos;
  glm::vec3 cameraEuler;
  glm::vec3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldUndoesWorldToScreen) {
  const RoundTripCase& c = GetParam();
  engine::Camera* cam = Make("cam", c.cameraPos, c.cameraEuler);
  const glm::vec3 screen = cam->WorldToScreenPoint(c.world);
  ASSERT_GT(screen.z, 0.0f);
  ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 2e-3f);
  glm::vec3 origin, dir;
  cam->ScreenPointToRay(glm::vec2(screen), origin, dir);
  // The ray through the point's pixel passes through the point.
  const glm::vec3 toPoint = c.world - origin;
  const glm::vec3 off = toPoint - dir * glm::dot(toPoint, dir);
  EXPECT_LT(glm::length(off), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         ::testing::Values(RoundTripCase{{0, 0, -10}, {0, 0, 0}, {1.5f, -2.0f, 3.0f}},
                                           RoundTripCase{{0, 6, -8}, {30, 0, 0}, {0.5f, 0.2f, 4.0f}},
                                           RoundTripCase{{3, 2, 1}, {10, 90, 0}, {9, 1, 2}},
                                           RoundTripCase{{0, 10, 0}, {90, 0, 0}, {2, 0, 1}},
                                           RoundTripCase{{-4, 1, 20}, {0, 200, 15}, {-3, 0, 5}}));

TEST_F(CameraTest, MainIsTheFirstTaggedCameraElseTheFirstActive) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  engine::Camera* first = Make("first", {0, 0, 0});
  engine::Camera* tagged = Make("tagged", {0, 0, 0});
  EXPECT_EQ(engine::Camera::main(), first);
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::main(), tagged);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
}  // namespace brevo::test
