#include "game/play/AutoSteering.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/play/PencilMoveLeftRight.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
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

// The closest pass is measured between the blade's own collider and the solid parts of the tracked
// obstacles near it, as they stand now.
TEST_F(AutoSteeringTest, TheClosestObstacleIsTheRoomBetweenTheBladesColliderAndTheNearestSolidPart) {
  engine::GameObject* blade = engine::GameObject::Create("Blade");
  auto* edge = blade->AddComponent<engine::BoxCollider>();
  edge->SetSize({0.2f, 1.0f, 0.9f});
  blade->transform()->SetPosition({0.3f, 0.0f, 5.0f});
  // Beside the parts: 0.5 - 0.1 - 0.3 from the right one, further from the left one.
  std::optional<float> room = steering.ClosestObstacle(*blade);
  ASSERT_TRUE(room.has_value());
  EXPECT_NEAR(*room, 0.1f, 1e-4f);

  right->SetActive(false);  // a part switched off no longer counts
  room = steering.ClosestObstacle(*blade);
  ASSERT_TRUE(room.has_value());
  EXPECT_NEAR(*room, 0.5f + 0.3f - 0.1f, 1e-4f);

  left->GetComponent<engine::BoxCollider>()->SetTrigger(true);  // nor does a trigger
  EXPECT_FALSE(steering.ClosestObstacle(*blade).has_value());
  right->SetActive(true);

  blade->transform()->SetPosition({0.3f, 0.0f, 20.0f});  // far along the road: nothing near
  EXPECT_FALSE(steering.ClosestObstacle(*blade).has_value());
}

// Parts are measured once and measured again only when they may have changed: a part or its
// prop moved, scaled or turned, or its shape resized or re-centred, is seen as it stands now.
struct ChangeCase {
  const char* name;
  std::function<void(engine::GameObject& wall, engine::GameObject& left, engine::GameObject& right)> change;
  float xMin, xMax, zNear;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class AutoSteeringChangeTest : public AutoSteeringTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(AutoSteeringChangeTest, AScanSeesAPartAsItStandsAfterItWasMeasured) {
  const ChangeCase& c = GetParam();
  ASSERT_EQ(Scan().size(), 1u);  // measured once as it stood
  c.change(*wall, *left, *right);
  for (int scan = 0; scan < 2; ++scan) {  // and the new measure holds while nothing changes again
    const std::vector<Sighting> seen = Scan();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].xMin, c.xMin);
    EXPECT_FLOAT_EQ(seen[0].xMax, c.xMax);
    EXPECT_FLOAT_EQ(seen[0].zNear, c.zNear);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AutoSteeringChangeTest,
    ::testing::Values(
        ChangeCase{"PartMoved", [](auto&, auto&, auto& r) { r.transform()->SetLocalPosition({2.0f, 0.0f, 0.0f}); },
                   -1.5f, 2.5f, 4.5f},
        ChangeCase{"PropMoved", [](auto& w, auto&, auto&) { w.transform()->SetPosition({0.0f, 0.0f, 6.0f}); }, -1.5f,
                   1.5f, 5.5f},
        ChangeCase{"PropScaled", [](auto& w, auto&, auto&) { w.transform()->SetLocalScale({2.0f, 1.0f, 1.0f}); }, -3.0f,
                   3.0f, 4.5f},
        ChangeCase{"PropTurned",
                   [](auto& w, auto&, auto&) { w.transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f}); }, -0.5f,
                   0.5f, 3.5f},
        ChangeCase{"BoxResized",
                   [](auto&, auto&, auto& r) { r.template GetComponent<engine::BoxCollider>()->SetSize({3.0f, 1.0f, 1.0f}); },
                   -1.5f, 2.5f, 4.5f},
        ChangeCase{"BoxRecentred",
                   [](auto&, auto& l, auto&) {
                     l.template GetComponent<engine::BoxCollider>()->SetCenter({-0.5f, 0.0f, 0.0f});
                   },
                   -2.0f, 1.5f, 4.5f}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The blade's own colliders are looked up again when its components change.
TEST_F(AutoSteeringTest, TheClosestObstacleFollowsTheBladesCollidersAsTheyChange) {
  engine::GameObject* blade = engine::GameObject::Create("Blade");
  auto* edge = blade->AddComponent<engine::BoxCollider>();
  edge->SetSize({0.2f, 1.0f, 0.9f});
  blade->transform()->SetPosition({0.3f, 0.0f, 5.0f});
  ASSERT_TRUE(steering.ClosestObstacle(*blade).has_value());
  EXPECT_NEAR(*steering.ClosestObstacle(*blade), 0.1f, 1e-4f);

  edge->SetSize({0.4f, 1.0f, 0.9f});  // a wider edge leaves less room
  EXPECT_NEAR(*steering.ClosestObstacle(*blade), 0.0f, 1e-4f);
  edge->SetSize({0.2f, 1.0f, 0.9f});

  auto* guard = blade->AddComponent<engine::SphereCollider>();  // a collider added later counts
  guard->SetRadius(0.35f);
  EXPECT_NEAR(*steering.ClosestObstacle(*blade), 0.0f, 1e-4f);

  guard->SetRadius(0.15f);  // the edge and the guard together reach 0.45, 0.05 short of the right part
  EXPECT_NEAR(*steering.ClosestObstacle(*blade), 0.05f, 1e-4f);

  engine::DestroyImmediate(guard);
  engine::DestroyImmediate(edge);  // a blade with no collider left measures nothing
  EXPECT_FALSE(steering.ClosestObstacle(*blade).has_value());
}

struct AlongsideCase {
  const char* name;
  Sighting obstacle;
  bool alongside;
};

// Beside the blade (from its front reaching the obstacle to a little after its back has left it),
// and near it across the road, the blade must not swerve.
TEST(AutoSteeringAlongside, HoldsWhileAnObstacleIsBesideTheBladeAndCloseAcross) {
  const AlongsideCase cases[] = {
      {"a wall end beside the blade", {Sighting::Kind::Obstacle, -0.1f, 0.16f, 0.5f, 1.5f}, true},
      {"just behind the blade's back", {Sighting::Kind::Obstacle, -0.8f, -0.55f, 0.5f, 1.5f}, true},
      {"well behind", {Sighting::Kind::Obstacle, -1.3f, -1.0f, 0.5f, 1.5f}, false},
      {"still ahead", {Sighting::Kind::Obstacle, 1.0f, 1.26f, 0.5f, 1.5f}, false},
      {"beside but far across", {Sighting::Kind::Obstacle, -0.1f, 0.16f, 1.2f, 1.5f}, false},
      {"fruit beside the blade", {Sighting::Kind::Fruit, -0.1f, 0.16f, 0.2f, 0.5f}, false},
  };
  for (const AlongsideCase& c : cases) {
    EXPECT_EQ(AutoSteering::Alongside(0.0f, {c.obstacle}), c.alongside) << c.name;
  }
}

}  // namespace
}  // namespace brevo
