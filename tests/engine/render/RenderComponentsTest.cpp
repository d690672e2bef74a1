#include "engine/render/RenderComponents.hpp"

#include "engine/assets/TemplateBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class RenderComponentsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterRenderComponents();
  }
  engine::GameObject* Build(const char* json) {
    engine::TemplateBuilder b("Tests/Render");
    return b.Instantiate(nlohmann::ordered_json::parse(json), nullptr);
  }
};

TEST_F(RenderComponentsTest, TemplatesSetEveryRenderComponent) {
  engine::GameObject* root = Build(R"({
    "name": "Scene",
    "children": [
      { "name": "Main Camera", "tag": "MainCamera",
        "components": [{ "type": "Camera", "fieldOfView": 50, "backgroundColor": [0.1, 0.2, 0.3, 1],
                         "clearFlags": "DepthOnly" }] },
      { "name": "Sun", "components": [{ "type": "Light", "intensity": 0.8, "ambient": [0.3, 0.3, 0.3] }] },
      { "name": "Road", "components": [{ "type": "MeshRenderer", "mesh": "Cube", "color": [0, 1, 0, 1] }] },
      { "name": "Blade", "components": [
          { "type": "TrailRenderer", "time": 0.3, "widthMultiplier": 2 },
          { "type": "BlobShadow", "size": 1.5, "essential": true },
          { "type": "Animator" } ] },
      { "name": "Juice", "components": [{ "type": "ParticleSystem", "startColor": [1, 0, 0, 1], "burstCount": 12,
                                          "gravityModifier": 0.5, "startLifetime": 0.7 }] },
      { "name": "Label", "components": [{ "type": "TextMesh3D", "text": "+1", "characterSize": 0.8 }] }
    ] })");
  ASSERT_NE(root, nullptr);
  auto* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
  EXPECT_EQ(cam->clearFlags, engine::CameraClear::DepthOnly);
  EXPECT_FLOAT_EQ(root->transform()->Find("Sun")->gameObject()->GetComponent<engine::Light>()->intensity, 0.8f);
  auto* road = root->transform()->Find("Road")->gameObject()->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(road->mesh(), nullptr);
  EXPECT_EQ(road->sharedMaterial()->color, glm::vec4(0, 1, 0, 1));
  auto* blade = root->transform()->Find("Blade")->gameObject();
  EXPECT_FLOAT_EQ(blade->GetComponent<engine::TrailRenderer>()->widthMultiplier, 2.0f);
  EXPECT_TRUE(blade->GetComponent<engine::BlobShadow>()->essential);
  EXPECT_NE(blade->GetComponent<engine::Animator>(), nullptr);
  auto* ps = root->transform()->Find("Juice")->gameObject()->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(ps->burstCount, 12);
  EXPECT_EQ(ps->startColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(root->transform()->Find("Label")->gameObject()->GetComponent<engine::TextMesh3D>()->text, "+1");
}

TEST_F(RenderComponentsTest, ColourTintsTheMaterialWhicheverKeyComesFirst) {
  engine::Log::StartCapture();
  engine::GameObject* go = Build(R"({ "components": [{ "type": "MeshRenderer", "color": [0, 0, 1, 1],
                                                        "material": "Brevo/3DModels/Nope", "mesh": "Cube" }] })");
  engine::Log::StopCapture();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, glm::vec4(0, 0, 1, 1));
}

TEST_F(RenderComponentsTest, MissingMeshAndMaterialAreLoggedButTheTemplateStillBuilds) {
  engine::Log::StartCapture();
  engine::GameObject* go = Build(R"({ "name": "Fruit",
      "components": [{ "type": "MeshRenderer", "mesh": "Brevo/3DModels/nothing", "material": "Brevo/3DModels/Nope" }] })");
  const std::string log = engine::Log::StopCapture();
  ASSERT_NE(go, nullptr);
  EXPECT_NE(log.find("Tests/Render"), std::string::npos) << log;
  EXPECT_NE(log.find("Brevo/3DModels/nothing"), std::string::npos) << log;
  EXPECT_NE(log.find("material not found: Brevo/3DModels/Nope"), std::string::npos) << log;
  auto* r = go->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(r->mesh(), nullptr);
  EXPECT_TRUE(r->sharedMaterial()->isFallback);
}

TEST_F(RenderComponentsTest, WrongKindsAreTemplateErrors) {
  engine::Log::StartCapture();
  EXPECT_EQ(Build(R"({ "components": [{ "type": "Camera", "clearFlags": "Sky" }] })"), nullptr);
  EXPECT_EQ(Build(R"({ "components": [{ "type": "TrailRenderer", "time": "long" }] })"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Camera.clearFlags"), std::string::npos) << log;
  EXPECT_NE(log.find("TrailRenderer.time"), std::string::npos) << log;
}

TEST_F(RenderComponentsTest, InstanceMaterialLeavesTheSharedOneAlone) {
  engine::GameObject* a = Build(R"({ "components": [{ "type": "MeshRenderer", "mesh": "Cube" }] })");
  engine::GameObject* b = Build(R"({ "components": [{ "type": "MeshRenderer", "mesh": "Cube" }] })");
  auto shared = std::make_shared<engine::Material>(engine::ShaderKind::Lit, glm::vec4(1.0f));
  a->GetComponent<engine::MeshRenderer>()->SetMaterial(shared);
  b->GetComponent<engine::MeshRenderer>()->SetMaterial(shared);
  a->GetComponent<engine::MeshRenderer>()->material()->color = {1, 0, 0, 1};
  EXPECT_EQ(shared->color, glm::vec4(1.0f));
  EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, glm::vec4(1.0f));
  EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));
}

TEST(AnimatorTest, TriggersAreRecordedConsumedOnceAndReported) {
  engine::Engine e;
  auto* go = engine::GameObject::Create("Door");
  auto* anim = go->AddComponent<engine::Animator>();
  std::vector<std::string> heard;
  anim->onTrigger = [&](const std::string& n) { heard.push_back(n); };
  anim->SetTrigger("Open");
  anim->SetTrigger("Open");
  anim->SetTrigger("Shake");
  EXPECT_EQ(heard, (std::vector<std::string>{"Open", "Open", "Shake"}));
  EXPECT_EQ(anim->history().size(), 3u);
  EXPECT_TRUE(anim->ConsumeTrigger("Open"));
  EXPECT_FALSE(anim->ConsumeTrigger("Open")) << "a trigger set twice before use is still one trigger";
  anim->ResetTrigger("Shake");
  EXPECT_FALSE(anim->IsTriggerSet("Shake"));
}

}  // namespace
}  // namespace brevo::test
