#include "game/play/BrevoMoveUpDown.hpp"

#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/play/PencilMoveLeftRight.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

class BrevoMoveUpDownTest : public test::PlayTest {
 protected:
  static engine::GameObject* Cube(const char* name, glm::vec3 at, glm::vec3 scale) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>()->SetMesh(engine::MeshLibrary::MakeCube());
    return go;
  }
};

TEST_F(BrevoMoveUpDownTest, APropStandsStillOutsideTheRunAndRisesSlowlyDuringIt) {
  StartView();
  engine::GameObject* box = Cube("Box", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});  // y from 0 to 2
  engine::GameObject* prop = Cube("Prop", {0.0f, 0.5f, 0.0f}, glm::vec3(0.5f));
  auto* mover = prop->AddComponent<BrevoMoveUpDown>();
  mover->container = box;
  Step(50);
  EXPECT_EQ(prop->transform()->position().y, 0.5f);  // before the run

  view->OnStartClicked();
  Step(100);
  EXPECT_NEAR(prop->transform()->position().y, 1.0f, 0.02f);  // 0.5 per second
  Step(200);  // reaches the top after 2.5 s and drops fast
  EXPECT_LT(mover->moveSpeed, 0.0f);
  EXPECT_EQ(mover->moveSpeed, -2.0f);

  view->OnGameFail();
  const float y = prop->transform()->position().y;
  Step(50);
  EXPECT_EQ(prop->transform()->position().y, y);  // after the run
}

TEST_F(BrevoMoveUpDownTest, ASwingingPropTurnsAtItsLimitsWhateverTheRun) {
  engine::GameObject* prop = Cube("Swing", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f));
  auto* swing = prop->AddComponent<PencilMoveLeftRight>();
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < 300; ++i) {
    Step();
    lo = std::min(lo, prop->transform()->position().x);
    hi = std::max(hi, prop->transform()->position().x);
  }
  EXPECT_GT(hi, 0.7f);
  EXPECT_LT(hi, 0.8f);  // 1 minus half the width, and one frame's step
  EXPECT_LT(lo, -0.7f);
  EXPECT_GT(lo, -0.8f);
  EXPECT_EQ(std::fabs(swing->moveSpeed), 2.0f);
}

}  // namespace
}  // namespace brevo
