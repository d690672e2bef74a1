#include "engine/render/TrailRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/render/RenderFixture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

// Moves the trail's object one step along +Z every frame.
class Mover : public engine::Component {
 public:
  glm::vec3 step{0, 0, 0.1f};
  void Update() override { transform()->Translate(step, engine::Space::World); }
};

class TrailRendererTest : public EngineTest {
 protected:
  engine::TrailRenderer* Make(float time) {
    auto* go = engine::GameObject::Create("Blade");
    mover_ = go->AddComponent<Mover>();
    auto* t = go->AddComponent<engine::TrailRenderer>();
    t->time = time;
    return t;
  }
  Mover* mover_ = nullptr;
};

TEST_F(TrailRendererTest, KeepsOnlyPointsNewerThanItsTime) {
  engine::TrailRenderer* t = Make(0.25f);
  RunFor(1.0f);
  const float now = engine::Time::time();
  ASSERT_GT(t->positionCount(), 5);
  for (const auto& p : t->points()) EXPECT_LE(now - p.time, 0.25f + 1e-4f);
  // About 0.25 s of a 60 fps path is kept, oldest first.
  EXPECT_NEAR(t->positionCount(), 16, 2);
  EXPECT_LT(t->points().front().position.z, t->points().back().position.z);
}

TEST_F(TrailRendererTest, FadesAwayWhenTheObjectStops) {
  engine::TrailRenderer* t = Make(0.25f);
  RunFor(0.5f);
  mover_->step = glm::vec3(0.0f);
  RunFor(0.5f);
  EXPECT_LE(t->positionCount(), 1) << "standing still lays no new points and the old ones expire";
}

TEST_F(TrailRendererTest, SmallStepsStillLayPointsOnceTheyAddUp) {
  engine::TrailRenderer* t = Make(5.0f);
  t->minVertexDistance = 0.1f;
  mover_->step = {0, 0, 0.03f};
  Frames(40);  // 1.2 units in steps well below the spacing
  EXPECT_NEAR(t->positionCount(), 11, 1);
}

TEST_F(TrailRendererTest, WidthMultiplierScalesEveryPoint) {
  engine::TrailRenderer* t = Make(1.0f);
  t->width = 0.4f;
  t->endWidth = 0.1f;
  t->widthMultiplier = 2.0f;
  EXPECT_FLOAT_EQ(t->WidthAt(0.0f), 0.8f);
  EXPECT_FLOAT_EQ(t->WidthAt(1.0f), 0.2f);
  EXPECT_FLOAT_EQ(t->WidthAt(0.5f), 0.5f);
}

class TrailRenderTest : public RenderTest {};

TEST_F(TrailRenderTest, RibbonIsDrawnAlongThePathAndWidthMultiplierWidensIt) {
  MakeCamera({0, 0, 0, 1});
  auto* go = engine::GameObject::Create("Blade");
  go->transform()->SetPosition({-3, 0, 0});
  auto* t = go->AddComponent<engine::TrailRenderer>();
  t->time = 10.0f;
  t->width = 0.2f;
  t->endWidth = 0.2f;
  t->startColor = t->endColor = {1, 1, 0, 1};
  for (int i = 0; i <= 6; ++i) {
    go->transform()->SetPosition({-3.0f + i, 0, 0});
    Frames(1);
  }
  engine::Camera* cam = engine::Camera::main();
  const glm::vec3 onPath = cam->WorldToScreenPoint({0, 0, 0});
  const glm::vec3 offPath = cam->WorldToScreenPoint({0, 0.5f, 0});
  EXPECT_TRUE(ColorNear(Pixel(int(onPath.x), int(onPath.y)), {255, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(Pixel(int(offPath.x), int(offPath.y)), {0, 0, 0, 255}));
  t->widthMultiplier = 6.0f;  // 1.2 units wide now: covers 0.5 above the path
  EXPECT_TRUE(ColorNear(PixelAfterFrame(int(offPath.x), int(offPath.y)), {255, 255, 0, 255}));
}

}  // namespace
}  // namespace brevo::test
