// Every shipped level template, and the blade's, builds cleanly and carries what a run needs.
#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/play/BrevoBend.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/MultiReward.hpp"
#include "game/play/Pencil.hpp"
#include "game/play/PlayMarkers.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/Player.hpp"
#include "game/play/PulpBurstEffect.hpp"
#include "game/play/Success.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brevo {
namespace {

constexpr float BLADE_RADIUS = 0.5f;

class LevelTemplatesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterPlayComponents();
    RegisterModels();
  }

  // Builds a template; the log must stay clean (a missing mesh or material shows there).
  engine::GameObject* Build(const std::string& path) {
    engine::Log::StartCapture();
    engine::GameObject* root = engine::Resources::Instantiate(path);
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(log.find("error:"), std::string::npos) << path << ":\n" << log;
    EXPECT_EQ(log.find("warning:"), std::string::npos) << path << ":\n" << log;
    return root;
  }

  static void Walk(engine::GameObject* go, const std::function<void(engine::GameObject*)>& visit) {
    visit(go);
    for (const auto& child : go->children()) Walk(child.get(), visit);
  }

  static std::vector<engine::GameObject*> Tagged(engine::GameObject* root, const std::string& tag) {
    std::vector<engine::GameObject*> out;
    Walk(root, [&](engine::GameObject* g) {
      if (g->CompareTag(tag)) out.push_back(g);
    });
    return out;
  }

  // World x range of an object's colliders, children included.
  static std::pair<float, float> XRange(engine::GameObject* go) {
    float lo = 1e9f, hi = -1e9f;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) {
      const glm::mat4 m = c->gameObject()->transform()->localToWorldMatrix();
      glm::vec3 half(0.0f);
      if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) half = b->size() * 0.5f;
      if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) half = glm::vec3(s->radius());
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = c->center() + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                        i & 4 ? half.z : -half.z);
        const float x = (m * glm::vec4(local, 1.0f)).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    return {lo, hi};
  }

  static int ConfiguredLevels() {
    auto doc = engine::Resources::LoadJson("Brevo/Config/LevelConfigs");
    return doc && doc->is_array() ? static_cast<int>(doc->size()) : 0;
  }
};

TEST_F(LevelTemplatesTest, ThereIsATemplateForEveryConfiguredLevel) {
  const int levels = ConfiguredLevels();
  EXPECT_GE(levels, 40);
  for (int id = 1; id <= levels; ++id) {
    EXPECT_TRUE(engine::Resources::LoadJson("Brevo/Prefabs/Levels/Level " + std::to_string(id)).has_value()) << id;
  }
}

class EveryLevelTest : public LevelTemplatesTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelTest, BuildsWithAFinishTheStepsAndCuttableFruit) {
  const int id = GetParam();
  engine::GameObject* level = Build("Brevo/Prefabs/Levels/Level " + std::to_string(id));
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level->GetComponent<BrevoLevelComponent>(), nullptr);

  const auto finish = Tagged(level, "Success");
  ASSERT_EQ(finish.size(), 1u);
  Success* marker = finish[0]->GetComponent<Success>();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->effect.Get(), nullptr);
  EXPECT_FALSE(marker->effect->activeSelf());

  std::set<int> steps;
  float lastStepZ = -1e9f;
  for (engine::GameObject* g : Tagged(level, "Multi")) {
    MultiReward* m = g->GetComponent<MultiReward>();
    ASSERT_NE(m, nullptr) << g->name();
    steps.insert(m->multiIndex);
    lastStepZ = std::max(lastStepZ, g->transform()->position().z);
  }
  for (int k = 1; k <= 20; ++k) EXPECT_TRUE(steps.count(k)) << "level " << id << " has no step " << k;

  const auto fruit = Tagged(level, "Fruit");
  EXPECT_GE(fruit.size(), 10u);
  for (engine::GameObject* f : fruit) {
    Fruit* c = f->GetComponent<Fruit>();
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->fruitId, 1);
    EXPECT_LE(c->fruitId, 16);
    auto* collider = f->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger()) << "fruit must not stop the blade";
  }
  // Gold is collected by a collision, so it must be solid.
  for (engine::GameObject* g : Tagged(level, "Gold")) {
    auto* collider = g->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger());
  }

  const auto bends = Tagged(level, "BendStart");
  EXPECT_EQ(Tagged(level, "Curve").size(), bends.empty() ? 0u : 1u);
  for (engine::GameObject* b : bends) {
    BrevoBend* bend = b->GetComponent<BrevoBend>();
    ASSERT_NE(bend, nullptr);
    EXPECT_NE(bend->center.Get(), nullptr);
  }
  if (id >= 4) {
    EXPECT_FALSE(bends.empty()) << "level " << id << " should bend";
    EXPECT_GE(Tagged(level, "Obstacle").size(), 3u) << "level " << id << " should ask for steering";
  }
}

// A fruit is cut by the vertical plane along the blade's edge, across the road. Wherever the
// blade's collider touches a fruit's trigger, that plane must pass through the fruit's mesh, with
// room for the cut to stay inside the skin: the trigger sits on the middle of the mesh and reaches
// across no further than the mesh is wide, less the blade's half thickness and the distance at
// which the physics already reports a touch. Fruit stand square to their road, so their own x is
// across the road when the blade reaches them.
TEST_P(EveryLevelTest, EveryTouchOfAFruitLeavesTheBladesPlaneInsideItsMesh) {
  engine::GameObject* blade = Build("Brevo/Prefabs/Blade");
  ASSERT_NE(blade, nullptr);
  auto* edge = blade->GetComponent<engine::BoxCollider>();
  ASSERT_NE(edge, nullptr);
  const float bladeHalfThickness = edge->size().x * 0.5f * blade->transform()->lossyScale().x;

  engine::GameObject* level = Build("Brevo/Prefabs/Levels/Level " + std::to_string(GetParam()));
  ASSERT_NE(level, nullptr);
  const auto fruit = Tagged(level, "Fruit");
  ASSERT_FALSE(fruit.empty());
  for (engine::GameObject* f : fruit) {
    SCOPED_TRACE(f->name());
    EXPECT_NEAR(glm::length(f->transform()->lossyScale() - glm::vec3(1.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(f->transform()->up().y, 1.0f, 1e-4f) << "a fruit stands upright";
    auto* trigger = f->GetComponent<engine::SphereCollider>();
    auto* renderer = f->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh(), nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_GT(trigger->radius(), 0.0f);

    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec3& p : renderer->mesh()->positions) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
    // The cut aims at the middle of what is drawn, the touch at the trigger's centre.
    const glm::vec3 middle = renderer->mesh()->bounds().center;
    const float aside = glm::length(glm::vec2(trigger->center().x - middle.x, trigger->center().z - middle.z));
    EXPECT_LE(aside, 0.002f) << "trigger centre " << trigger->center().x << ", " << trigger->center().z
                             << "; mesh middle " << middle.x << ", " << middle.z;
    const float reach = trigger->radius() + bladeHalfThickness + engine::PhysicsWorld::CONTACT_DISTANCE + aside;
    EXPECT_GE(trigger->center().x - reach, lo + FruitSlicer::CUT_INSET - 1e-4f)
        << "mesh x " << lo << ".." << hi << ", trigger radius " << trigger->radius() << ", touched from "
        << reach << " off the trigger's centre";
    EXPECT_LE(trigger->center().x + reach, hi - FruitSlicer::CUT_INSET + 1e-4f)
        << "mesh x " << lo << ".." << hi << ", trigger radius " << trigger->radius() << ", touched from "
        << reach << " off the trigger's centre";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevelTest, ::testing::Range(1, 41));

class GentleLevelTest : public LevelTemplatesTest, public ::testing::WithParamInterface<int> {};

TEST_P(GentleLevelTest, RunsStraightWithTheMiddleLineClear) {
  engine::GameObject* level = Build("Brevo/Prefabs/Levels/Level " + std::to_string(GetParam()));
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(Tagged(level, "BendStart").empty());
  for (engine::GameObject* o : Tagged(level, "Obstacle")) {
    const auto [lo, hi] = XRange(o);
    EXPECT_TRUE(lo > BLADE_RADIUS || hi < -BLADE_RADIUS)
        << o->name() << " covers x " << lo << ".." << hi << ", in the way of a blade running straight";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, GentleLevelTest, ::testing::Values(1, 2, 3));

// Three stored keys open the key chest room, so the levels hand out about one every second or third
// level: one at most in a level, and never three levels in a row without one.
TEST_F(LevelTemplatesTest, KeysLieOnEverySecondOrThirdLevelAsSolidMarkedPickups) {
  std::vector<int> keyLevels;
  const int levels = ConfiguredLevels();
  ASSERT_GE(levels, 40);
  for (int id = 1; id <= levels; ++id) {
    SCOPED_TRACE(id);
    engine::GameObject* level = Build("Brevo/Prefabs/Levels/Level " + std::to_string(id));
    ASSERT_NE(level, nullptr);
    const auto keys = Tagged(level, "Key");
    ASSERT_LE(keys.size(), 1u);
    for (engine::GameObject* k : keys) {
      EXPECT_NE(k->GetComponent<BrevoKey>(), nullptr);
      auto* collider = k->GetComponent<engine::Collider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_FALSE(collider->isTrigger()) << "taken by a collision, like gold";
      auto* renderer = k->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      ASSERT_NE(renderer->mesh(), nullptr);
      EXPECT_EQ(renderer->mesh()->name, "Brevo/3DModels/key");
      keyLevels.push_back(id);
    }
    engine::DestroyImmediate(level);
  }
  ASSERT_FALSE(keyLevels.empty());
  EXPECT_LE(keyLevels.front(), 3);
  for (std::size_t i = 1; i < keyLevels.size(); ++i) EXPECT_LE(keyLevels[i] - keyLevels[i - 1], 3) << keyLevels[i];
  EXPECT_LT(levels - keyLevels.back(), 3);
  EXPECT_GE(keyLevels.size(), 12u);
}

TEST_F(LevelTemplatesTest, TheBladeCarriesItsBodyBothRoutersTheGearAndATrail) {
  engine::GameObject* blade = Build("Brevo/Prefabs/Blade");
  ASSERT_NE(blade, nullptr);
  EXPECT_TRUE(blade->CompareTag("Wheel"));
  EXPECT_NE(blade->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_NE(blade->GetComponent<engine::Collider>(), nullptr);
  EXPECT_NE(blade->GetComponent<Player>(), nullptr);
  EXPECT_NE(blade->GetComponent<Pencil>(), nullptr);
  engine::GameObject* gear = nullptr;
  engine::GameObject* trail = nullptr;
  for (const auto& child : blade->children()) {
    if (child->name() == "Gear") gear = child.get();
    if (child->name() == "Trail") trail = child.get();
  }
  ASSERT_NE(gear, nullptr);
  auto* renderer = gear->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(renderer->mesh(), nullptr);
  ASSERT_NE(trail, nullptr);
  EXPECT_FALSE(trail->activeSelf()) << "the trail shows only while the blade touches the road";
}

TEST_F(LevelTemplatesTest, TheBurstAndTheFlyingGoldBuild) {
  engine::GameObject* burst = Build("Brevo/Prefabs/BombFuse");
  ASSERT_NE(burst, nullptr);
  PulpBurstEffect* effect = burst->GetComponent<PulpBurstEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->particle.Get(), burst->GetComponent<engine::ParticleSystem>());
  EXPECT_NE(effect->particle.Get(), nullptr);
  // The icon's sprite comes from the atlas the build makes; a missing atlas is only a warning.
  engine::Log::StartCapture();
  engine::GameObject* gold = engine::Resources::Instantiate("Brevo/Prefabs/GoldAnim");
  EXPECT_EQ(engine::Log::StopCapture().find("error:"), std::string::npos);
  ASSERT_NE(gold, nullptr);
  EXPECT_NE(gold->GetComponent<engine::Image>(), nullptr);
}

}  // namespace
}  // namespace brevo
