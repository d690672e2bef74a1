#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/Fruit.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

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
    BrevoGameView::meshSlicer = [this](engine::GameObject*, const glm::vec3& point, const glm::vec3& normal,
                                      const glm::vec4&, const std::shared_ptr<engine::Material>&) {
      cutPoint = point;
      cutNormal = normal;
      std::vector<engine::GameObject*> parts;
      for (float dx : {0.25f, -0.25f}) {
        engine::GameObject* part = engine::GameObject::Create(dx > 0 ? "Right" : "Left");
        part->AddComponent<engine::MeshRenderer>()->SetMesh(ShiftedCube(dx));
        parts.push_back(part);
      }
      return parts;
    };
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
