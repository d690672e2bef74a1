#include "game/play/AutoSteering.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/play/PencilMoveLeftRight.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace brevo {
namespace {

// The bot reads each tagged prop's parts once per level; what happens to them afterwards (a part
// switched off, a part or the prop destroyed) must show in the very next scan.
class AutoSteeringTest : public test::EngineTest {
 protected:
  // An obstacle 5 units ahead made of two unit boxes, at x -1 and +1.
  void SetUp() override {
    test::EngineTest::SetUp();
    wall = engine::GameObject::Create("Wall");
    wall->SetTag("Obstacle");
    wall->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    left = Part("Left", -1.0f);
    right = Part("Right", 1.0f);
    steering.Track();
  }
  engine::GameObject* Part(const char* name, float x) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(wall->transform(), false);
    go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    go->AddComponent<engine::BoxCollider>();
    return go;
  }
  std::vector<Sighting> Scan() const { return steering.Scan({0.0f, 0.0f, 0.0f}, 5.0f); }

  engine::GameObject* wall = nullptr;
  engine::GameObject* left = nullptr;
  engine::GameObject* right = nullptr;
  AutoSteering steering;
};

TEST_F(AutoSteeringTest, ScansFollowWhatHappensToTheTrackedPartsAfterTheyWereRead) {
  std::vector<Sighting> seen = Scan();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].xMin, -1.5f);
  EXPECT_FLOAT_EQ(seen[0].xMax, 1.5f);
  EXPECT_FLOAT_EQ(seen[0].zNear, 4.5f);

  right->SetActive(false);  // a switched-off part no longer blocks the road
  seen = Scan();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].xMax, -0.5f);

  right->SetActive(true);
  engine::DestroyImmediate(left);  // a destroyed part is gone from the next scan, safely
  seen = Scan();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].xMin, 0.5f);
  EXPECT_FLOAT_EQ(seen[0].xMax, 1.5f);

  engine::DestroyImmediate(wall);
  EXPECT_TRUE(Scan().empty());
}

TEST_F(AutoSteeringTest, AMoverIsPlacedWhereItWillBeWhenTheBladeArrivesUntilItIsDestroyed) {
  auto* mover = wall->AddComponent<PencilMoveLeftRight>();
  mover->moveSpeed = 1.0f;
  mover->xLimit = 10.0f;
  steering.Track();
  std::vector<Sighting> seen = Scan();
  ASSERT_EQ(seen.size(), 1u);
  // It drifts right while the blade runs 4.05..5.95 units at 5 units per second.
  EXPECT_GT(seen[0].xMax, 1.5f + 0.7f);

  engine::DestroyImmediate(mover);
  seen = Scan();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].xMax, 1.5f);
}

}  // namespace
}  // namespace brevo
