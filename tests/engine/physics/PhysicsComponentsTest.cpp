#include "engine/physics/PhysicsComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/TemplateBuilder.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brevo::test {
namespace {

using Json = nlohmann::ordered_json;

class PhysicsComponentsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    engine::RegisterPhysicsComponents();
  }
  engine::GameObject* Build(const char* text) {
    engine::TemplateBuilder builder("Tests/Physics");
    return builder.Instantiate(Json::parse(text), nullptr);
  }
};

TEST_F(PhysicsComponentsTest, TemplatesSetEveryFieldAndNameLayers) {
  engine::GameObject* blade = Build(R"({
    "name": "Blade", "tag": "Wheel", "layer": "Player", "transform": { "position": [0, 1, 0] },
    "components": [
      { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
        "isKinematic": false, "constraints": ["FreezeRotation", "FreezePositionY"] },
      { "type": "SphereCollider", "radius": 0.3, "center": [0, 0.1, 0] },
      { "type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true },
      { "type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2 },
      { "type": "MeshCollider", "convex": true, "mesh": "3DModels/gear_1" }
    ]})");
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->layer(), engine::Physics::LayerNameToIndex("Player"));
  EXPECT_GT(blade->layer(), 0);
  auto* rb = blade->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
  auto* sphere = blade->GetComponent<engine::SphereCollider>();
  EXPECT_FLOAT_EQ(sphere->radius(), 0.3f);
  EXPECT_EQ(sphere->center(), glm::vec3(0, 0.1f, 0));
  auto* box = blade->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(box->isTrigger());
  auto* capsule = blade->GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), engine::CapsuleCollider::Z_AXIS);
  EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
  auto* mesh = blade->GetComponent<engine::MeshCollider>();
  EXPECT_TRUE(mesh->convex());
  EXPECT_EQ(mesh->meshPath(), "3DModels/gear_1");
}

TEST_F(PhysicsComponentsTest, ALevelFromATemplateSimulates) {
  // The design's sketch: a road with a default box, a trigger fruit on it.
  engine::GameObject* level = Build(R"({
    "name": "Level 1",
    "children": [
      { "name": "Road", "tag": "Bg", "transform": { "position": [0, 0, 50], "scale": [3, 0.2, 100] },
        "components": [{ "type": "BoxCollider" }] },
      { "name": "Apple", "tag": "Fruit", "transform": { "position": [0.5, 0.4, 12] },
        "components": [{ "type": "SphereCollider", "isTrigger": true }] }
    ]})");
  ASSERT_NE(level, nullptr);
  engine::Rigidbody* blade = Ball({0.5f, 0.6f, 10}, 0.25f, "Wheel");
  blade->SetVelocity({0, 0, 5});
  auto* log = blade->gameObject()->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_EQ(log->Count("TriggerEnter Fruit"), 1);
  EXPECT_EQ(log->Count("CollisionEnter Bg"), 1);
  EXPECT_NEAR(blade->transform()->position().y, 0.35f, 0.03f);
}

TEST_F(PhysicsComponentsTest, BadValuesAreErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* logged;
  };
  const Case cases[] = {
      {R"({ "type": "Rigidbody", "constraints": ["FreezeSideways"] })", "unknown constraint FreezeSideways"},
      {R"({ "type": "Rigidbody", "constraints": true })", "expected a constraint name"},
      {R"({ "type": "CapsuleCollider", "direction": 5 })", "direction must be 0 (x), 1 (y) or 2 (z)"},
      {R"({ "type": "SphereCollider", "radius": "big" })", "Ball SphereCollider.radius: expected a number"},
      {R"({ "type": "MeshCollider", "center": [0, 0, 0] })", "MeshCollider.center"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    engine::Log::StartCapture();
    const std::string text = std::string(R"({ "name": "Ball", "components": [)") + c.component + "]}";
    EXPECT_EQ(Build(text.c_str()), nullptr);
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace brevo::test
