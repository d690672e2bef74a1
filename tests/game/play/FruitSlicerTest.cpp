#include "engine/assets/Resources.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/frame/Injected.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace brevo {
namespace {

// A cube mesh moved sideways, so that the two halves of a fake cut have different centres.
std::shared_ptr<engine::Mesh> ShiftedCube(float dx) {
  std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::MakeCube(0.5f);
  for (glm::vec3& p : mesh->positions) p.x += dx;
  mesh->MarkChanged();
  return mesh;
}

class SliceFruitTest : public test::PlayTest {
 protected:
  engine::GameObject* MakeFruit(int id, glm::vec3 at) {
    engine::GameObject* fruit = engine::GameObject::Create("Apple");
    fruit->SetTag("Fruit");
    fruit->transform()->SetPosition(at);
    fruit->AddComponent<Fruit>()->fruitId = id;
    fruit->AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshLibrary::MakeCube());
    return fruit;
  }
  // Stands in for the mesh slicer: records the plane and returns a right part first.
  void InstallFakeSlicer() {
    Injected<BrevoGameView::MeshSlicerFunction>::Install(std::make_unique<BrevoGameView::MeshSlicerFunction>(
        [this](engine::GameObject*, const glm::vec3& point, const glm::vec3& normal, const glm::vec4&,
               const std::shared_ptr<engine::Material>&) {
          cutPoint = point;
          cutNormal = normal;
          std::vector<engine::GameObject*> parts;
          for (float dx : {0.25f, -0.25f}) {
            engine::GameObject* part = engine::GameObject::Create(dx > 0 ? "Right" : "Left");
            part->AddComponent<engine::MeshRenderer>()->SetMesh(ShiftedCube(dx));
            parts.push_back(part);
          }
          return parts;
        }));
  }

  glm::vec3 cutPoint{0.0f};
  glm::vec3 cutNormal{0.0f};
};

TEST_F(SliceFruitTest, FailedCutsAreCountedAndTheFifthCutPlaysTheFirstSoundAgain) {
  StartRun();
  std::vector<engine::Handle<engine::GameObject>> fruit;
  for (int i = 0; i < 5; ++i) {
    fruit.emplace_back(MakeFruit(3, {3.0f, 0.5f, 2.0f + i}));  // the blade's plane x = 0 misses it
    view->SliceFruit(fruit.back().Get());
  }
  EXPECT_TRUE(engine::Log::Captured("cut failed"));
  EXPECT_EQ(view->collectedFruit(), 5);
  EXPECT_EQ(view->slicer().sliceIndex(), 5);
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"Slice_01", "Slice_02", "Slice_03", "Slice_04", "Slice_01"}));
  EXPECT_EQ(sdk->CallsTo("vibrate").size(), 5u);
  Step();
  for (const auto& f : fruit) EXPECT_TRUE(f.IsAlive());  // an uncut fruit stays in the level
}

TEST_F(SliceFruitTest, ACutAtTheBladeThrowsTheHalvesApartAndTheyGoThreeSecondsLater) {
  InstallFakeSlicer();
  StartRun();
  blade->transform()->SetPosition({0.5f, 0.0f, 0.0f});
  engine::Handle<engine::GameObject> fruit(MakeFruit(12, {0.2f, 0.5f, 2.0f}));
  view->SliceFruit(fruit.Get());
  EXPECT_EQ(cutPoint, glm::vec3(0.5f, 0.5f, 2.0f));
  EXPECT_EQ(cutNormal, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(view->collectedFruit(), 1);
  EXPECT_FALSE(engine::Log::Captured("cut failed"));

  engine::GameObject* right = engine::GameObject::Find("Right");
  engine::GameObject* left = engine::GameObject::Find("Left");
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->transform()->position(), glm::vec3(0.2f, 0.5f, 2.0f));  // placed where the fruit was
  auto* leftBody = left->GetComponent<engine::Rigidbody>();
  auto* rightBody = right->GetComponent<engine::Rigidbody>();
  ASSERT_NE(leftBody, nullptr);
  ASSERT_NE(rightBody, nullptr);
  EXPECT_EQ(leftBody->velocity(), glm::vec3(-5.0f, 2.0f, -2.0f));
  EXPECT_EQ(rightBody->velocity(), glm::vec3(5.0f, 2.0f, -2.0f));
  EXPECT_EQ(leftBody->angularVelocity(), glm::vec3(0.0f, 20.0f, 0.0f));
  EXPECT_EQ(rightBody->angularVelocity(), glm::vec3(0.0f, -20.0f, 0.0f));
  ASSERT_NE(left->GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_TRUE(left->GetComponent<engine::MeshCollider>()->convex());
  EXPECT_EQ(left->layer(), engine::Physics::LayerNameToIndex("Ball"));

  engine::Handle<engine::GameObject> leftHandle(left);
  Step();
  EXPECT_FALSE(fruit.IsAlive());
  RunFor(2.9f, DT);
  EXPECT_TRUE(leftHandle.IsAlive());
  RunFor(0.2f, DT);
  EXPECT_FALSE(leftHandle.IsAlive());
}

TEST_F(SliceFruitTest, TheMeshSlicerCutsTheFruitWhereTheBladePasses) {
  StartRun();
  blade->transform()->SetPosition({0.5f, 0.0f, 0.0f});
  engine::Handle<engine::GameObject> fruit(MakeFruit(12, {0.2f, 0.5f, 2.0f}));
  view->SliceFruit(fruit.Get());
  EXPECT_FALSE(engine::Log::Captured("cut failed"));
  std::vector<engine::Rigidbody*> halves;
  for (engine::Rigidbody* rb : engine::FindObjectsOfType<engine::Rigidbody>()) {
    if (rb != body) halves.push_back(rb);
  }
  ASSERT_EQ(halves.size(), 2u);
  for (engine::Rigidbody* half : halves) {
    const auto* renderer = half->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Bounds b = renderer->bounds();
    // The smaller half lies left of the plane x = 0.5 and flies to negative x.
    if (b.center.x < 0.5f) {
      EXPECT_NEAR(b.max().x, 0.5f, 1e-4f);
      EXPECT_EQ(half->velocity().x, -5.0f);
      EXPECT_EQ(half->angularVelocity().y, 20.0f);
    } else {
      EXPECT_NEAR(b.min().x, 0.5f, 1e-4f);
      EXPECT_EQ(half->velocity().x, 5.0f);
    }
  }
  Step();
  EXPECT_FALSE(fruit.IsAlive());
}

// The game scene as the game builds it, with the shipped blade, and fruit taken from the shipped
// levels. The blade glides past a fruit as a run moves it: at the run's forward speed, steering
// sideways at a steady speed and turned to face where it goes, its edge passing the fruit's middle
// at a chosen distance.
class ShippedFruitCutTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
    view = BrevoGameScene::Build();
    Step();
    blade = view->player.Get();
    ASSERT_NE(blade, nullptr);
    body = blade->GetComponent<engine::Rigidbody>();
    auto* edge = blade->GetComponent<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(edge, nullptr);
    bladeHalfThickness = edge->size().x * 0.5f;
    // Only the fruit of each case stands in the level.
    level = view->ndLevel.Get();
    DropShippedLevel();
  }

  // A fruit of this kind as a shipped level places it, moved into the scene's level at (0, its
  // height, z), square to the road as when the blade reaches it.
  engine::GameObject* ShippedFruit(int kind, float z) {
    for (int id = 1; id <= 20; ++id) {
      engine::GameObject* shipped = engine::Resources::Instantiate("Brevo/Prefabs/Levels/Level " + std::to_string(id));
      if (!shipped) continue;
      engine::GameObject* found = nullptr;
      for (Fruit* f : shipped->GetComponentsInChildren<Fruit>(true)) {
        if (f->fruitId == kind) {
          found = f->gameObject();
          break;
        }
      }
      if (found) {
        found->transform()->SetParent(level->transform(), true);
        const float height = found->transform()->position().y;
        found->transform()->SetPosition({0.0f, height, z});
        found->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      }
      engine::DestroyImmediate(shipped);
      if (found) return found;
    }
    ADD_FAILURE() << "no shipped level has fruit " << kind;
    return nullptr;
  }

  // Sends the blade past the point `middle` along a straight line at lateral speed `lat`, its edge
  // crossing the fruit's row `offset` to the side of it, and runs until it is well past.
  void GlidePast(const glm::vec3& middle, float lat, float offset) {
    const float forward = view->GameMoveSpeed;
    const float slope = lat / forward;
    const glm::vec3 at = blade->transform()->position();
    blade->transform()->SetPosition({middle.x + offset - APPROACH * slope, at.y, middle.z - APPROACH});
    blade->transform()->SetEulerAngles({0.0f, std::atan(slope) * 57.29578f, 0.0f});
    body->SetVelocity({lat, 0.0f, forward});
    body->SetAngularVelocity(glm::vec3(0.0f));
    for (int i = 0; i < 300 && blade->transform()->position().z < middle.z + APPROACH; ++i) Step();
  }

  // Local x at which the slicer's halves meet, from the half on the plane's negative side.
  static float CutAt(const std::string& fruitName) {
    engine::GameObject* lower = engine::GameObject::Find(fruitName + "_lower");
    engine::GameObject* upper = engine::GameObject::Find(fruitName + "_upper");
    if (!lower || !upper) return NAN;
    const auto* l = lower->GetComponent<engine::MeshRenderer>();
    const auto* u = upper->GetComponent<engine::MeshRenderer>();
    if (!l || !u || !l->mesh() || !u->mesh()) return NAN;
    EXPECT_NEAR(l->mesh()->bounds().max().x, u->mesh()->bounds().min().x, 1e-4f);
    return l->mesh()->bounds().max().x;
  }
  static void DropHalves(const std::string& fruitName) {
    for (const char* side : {"_lower", "_upper"}) {
      if (engine::GameObject* half = engine::GameObject::Find(fruitName + side)) engine::DestroyImmediate(half);
    }
  }

  static constexpr float APPROACH = 2.0f;
  float bladeHalfThickness = 0.0f;
};

// Lateral speeds of the blade (the run turns it to face where it goes: 0 runs straight, 6.5 is
// turned 52 degrees) and where its edge passes the fruit's middle, as a share of the farthest it
// can pass and still touch it (its trigger's radius and the blade's half thickness). Past 1 the
// blade misses the fruit.
constexpr float LATERAL_SPEEDS[] = {0.0f, 2.5f, -4.0f, 6.5f};
constexpr float EDGE_SHARES[] = {-1.1f, -0.98f, -0.9f, -0.5f, 0.0f, 0.5f, 0.9f, 0.98f, 1.1f};

class EveryShippedFruitTest : public ShippedFruitCutTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryShippedFruitTest, TheBladeCutsItWhereverItTouchesItAndMissesItBeyond) {
  const int kind = GetParam();
  float z = 6.0f;
  for (float lat : LATERAL_SPEEDS) {
    for (float share : EDGE_SHARES) {
      SCOPED_TRACE("lateral speed " + std::to_string(lat) + ", edge share " + std::to_string(share));
      engine::GameObject* fruit = ShippedFruit(kind, z);
      ASSERT_NE(fruit, nullptr);
      z += 6.0f;
      const std::string name = fruit->name();
      engine::Handle<engine::GameObject> handle(fruit);
      auto* trigger = fruit->GetComponent<engine::SphereCollider>();
      ASSERT_NE(trigger, nullptr);
      const glm::vec3 middle = fruit->GetComponent<engine::MeshRenderer>()->bounds().center;
      const glm::vec3 origin = fruit->transform()->position();
      const float cosine = view->GameMoveSpeed / std::hypot(view->GameMoveSpeed, lat);
      // Measured across the blade's line, the edge passes the middle `share` of its reach away;
      // along the fruit's row that is further by 1 / cosine.
      const float across = share * (trigger->radius() + bladeHalfThickness);
      const int before = view->collectedFruit();

      GlidePast(middle, lat, across / cosine);

      if (std::fabs(share) > 1.0f) {
        EXPECT_TRUE(handle.IsAlive()) << "the blade passed clear of the fruit";
        EXPECT_EQ(view->collectedFruit(), before);
        if (handle.IsAlive()) engine::DestroyImmediate(fruit);
        continue;
      }
      EXPECT_EQ(view->collectedFruit(), before + 1) << "the blade touched the fruit once";
      EXPECT_FALSE(handle.IsAlive()) << "the touched fruit is cut";
      // The cut falls where the edge passes nearest the fruit's middle: under the blade when it
      // runs straight.
      EXPECT_NEAR(CutAt(name), middle.x - origin.x + across * cosine, 2e-3f);
      DropHalves(name);
    }
  }
  EXPECT_FALSE(engine::Log::Captured("cut failed"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryShippedFruitTest, ::testing::Range(1, 17));

// Without GL nothing draws the halves of a fruit the blade cuts: they get the shape their collider
// and bounds are made from, without the skin's colours and texture points.
TEST_F(ShippedFruitCutTest, HalvesCutWhereNothingDrawsCarryTheirShapeOnly) {
  ASSERT_FALSE(engine::Renderer::Get().gpu());
  engine::GameObject* fruit = ShippedFruit(12, 6.0f);
  ASSERT_NE(fruit, nullptr);
  const std::string name = fruit->name();
  const std::shared_ptr<engine::Mesh> source = fruit->GetComponent<engine::MeshRenderer>()->mesh();
  ASSERT_TRUE(source && !source->colors.empty() && !source->uvs.empty());
  GlidePast(fruit->GetComponent<engine::MeshRenderer>()->bounds().center, 0.0f, 0.0f);
  for (const char* side : {"_lower", "_upper"}) {
    SCOPED_TRACE(side);
    engine::GameObject* half = engine::GameObject::Find(name + side);
    ASSERT_NE(half, nullptr);
    const std::shared_ptr<engine::Mesh> mesh = half->GetComponent<engine::MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->positions.size(), source->positions.size() / 4);
    EXPECT_EQ(mesh->subMeshes.size(), source->subMeshes.size() + 1);
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_TRUE(mesh->colors.empty());
    const auto* collider = half->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_GE(collider->mesh().vertices.size(), 4u);
  }
  EXPECT_FALSE(engine::Log::Captured("cut failed"));
}

// A fruit whose trigger reaches the whole width of its skin is touched by the side of the blade
// while the blade's plane passes beside it: it is cut at the nearest plane inside the skin, where
// the blade touched it, rather than left whole.
TEST_F(ShippedFruitCutTest, ABladeGrazingTheSkinCutsItAtTheSkin) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0 ? "blade on the right" : "blade on the left");
    engine::GameObject* fruit = ShippedFruit(12, side > 0 ? 6.0f : 12.0f);
    ASSERT_NE(fruit, nullptr);
    const std::string name = fruit->name();
    engine::Handle<engine::GameObject> handle(fruit);
    const auto* mesh = fruit->GetComponent<engine::MeshRenderer>()->mesh().get();
    const float halfWidth = mesh->bounds().extents.x;
    fruit->GetComponent<engine::SphereCollider>()->SetRadius(halfWidth);
    const glm::vec3 middle = fruit->GetComponent<engine::MeshRenderer>()->bounds().center;
    const float skin = side > 0 ? mesh->bounds().max().x - FruitSlicer::CUT_INSET
                                : mesh->bounds().min().x + FruitSlicer::CUT_INSET;

    GlidePast(middle, 0.0f, side * (halfWidth + bladeHalfThickness * 0.8f));

    EXPECT_FALSE(handle.IsAlive());
    EXPECT_NEAR(CutAt(name), skin, 1e-3f);
    DropHalves(name);
  }
  EXPECT_EQ(view->collectedFruit(), 2);
  EXPECT_FALSE(engine::Log::Captured("cut failed"));
}

struct ColorCase {
  int fruitId;
  glm::vec3 rgb;
};

class BurstColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(BurstColorTest, TheBurstTakesTheColourOfTheFruit) {
  const glm::vec4 c = BrevoGameView::GetBombEffectColor(GetParam().fruitId);
  EXPECT_NEAR(c.r * 255.0f, GetParam().rgb.r, 1e-3f);
  EXPECT_NEAR(c.g * 255.0f, GetParam().rgb.g, 1e-3f);
  EXPECT_NEAR(c.b * 255.0f, GetParam().rgb.b, 1e-3f);
  EXPECT_EQ(c.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Fruit, BurstColorTest,
                         ::testing::Values(ColorCase{12, {232, 10, 43}}, ColorCase{0, {226, 255, 180}},
                                           ColorCase{4, {226, 255, 180}}, ColorCase{20, {255, 167, 52}},
                                           ColorCase{16, {255, 167, 52}}, ColorCase{7, {255, 167, 52}},
                                           ColorCase{14, {255, 167, 52}}, ColorCase{15, {255, 243, 58}},
                                           ColorCase{6, {88, 151, 255}}, ColorCase{10, {255, 40, 197}},
                                           ColorCase{13, {56, 209, 52}}, ColorCase{9, {232, 10, 43}}));

}  // namespace
}  // namespace brevo
