#include "game/play/BrevoCameraFlow.hpp"

#include "game/play/BrevoPlayerFlow.hpp"
#include "game/play/CameraFlow.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

struct LockCase {
  glm::vec3 lock;
  glm::vec3 expected;  // follower at (1, 2, 3), target from (0, 0, 0) moved to (2, 3, 4)
};

class BrevoCameraFlowTest : public test::EngineTest, public ::testing::WithParamInterface<LockCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    target = engine::GameObject::Create("Target");
    follower = engine::GameObject::Create("Follower");
    follower->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  }
  engine::GameObject* target = nullptr;
  engine::GameObject* follower = nullptr;
};

TEST_P(BrevoCameraFlowTest, TheFollowKeepsOnlyTheFirstLockedAxis) {
  auto* flow = follower->AddComponent<BrevoCameraFlow>();
  flow->target = target;
  flow->StartFlow(GetParam().lock);
  target->transform()->SetPosition({2.0f, 3.0f, 4.0f});
  Frames(1);
  const glm::vec3 p = follower->transform()->position();
  EXPECT_NEAR(p.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(p.y, GetParam().expected.y, 1e-5f);
  EXPECT_NEAR(p.z, GetParam().expected.z, 1e-5f);
  flow->StopFlow();
  target->transform()->SetPosition({9.0f, 9.0f, 9.0f});
  Frames(1);
  EXPECT_EQ(follower->transform()->position(), p);
}

INSTANTIATE_TEST_SUITE_P(Locks, BrevoCameraFlowTest,
                         ::testing::Values(LockCase{{1, 0, 0}, {1, 5, 7}}, LockCase{{0, 1, 1}, {3, 2, 7}},
                                           LockCase{{0, 0, 1}, {3, 5, 3}}, LockCase{{0, 0, 0}, {3, 5, 7}}));

using FollowerTest = test::EngineTest;

TEST_F(FollowerTest, ThePlainFollowersFollowOnEveryAxisUntilStopped) {
  engine::GameObject* target = engine::GameObject::Create("Target");
  engine::GameObject* a = engine::GameObject::Create("A");
  a->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  engine::GameObject* b = engine::GameObject::Create("B");
  b->transform()->SetPosition({-1.0f, 0.0f, 0.0f});
  auto* playerFlow = a->AddComponent<BrevoPlayerFlow>();
  playerFlow->target = target;
  auto* cameraFlow = b->AddComponent<CameraFlow>();
  cameraFlow->target = target;
  playerFlow->StartFlow();
  cameraFlow->StartFlow();
  target->transform()->SetPosition({2.0f, 3.0f, 4.0f});
  Frames(1);
  EXPECT_EQ(a->transform()->position(), glm::vec3(3.0f, 5.0f, 7.0f));
  EXPECT_EQ(b->transform()->position(), glm::vec3(1.0f, 3.0f, 4.0f));
  cameraFlow->StopFlow();
  target->transform()->SetPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(a->transform()->position(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(b->transform()->position(), glm::vec3(1.0f, 3.0f, 4.0f));
}

}  // namespace
}  // namespace brevo
