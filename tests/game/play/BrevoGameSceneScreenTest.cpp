// The game scene before a run as a player sees it, drawn for real.
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/Fruit.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <algorithm>
#include <string>

namespace brevo {
namespace {

using GameSceneScreenTest = test::GameScreenTest;

TEST_F(GameSceneScreenTest, TheUpgradeButtonsShowBeforeTheRunAndGoWhenItStarts) {
  ASSERT_TRUE(view->ndUpgrades->activeInHierarchy());
  Shot("upgrade_buttons");
  std::vector<Box> boxes;
  for (UpgradeType type : {UpgradeType::RewardCount, UpgradeType::PencilAdd, UpgradeType::PencilConsume}) {
    engine::GameObject* button = Below(view->ndUpgrades.Get(), BrevoGameScene::UpgradeButtonName(type));
    ASSERT_NE(button, nullptr) << BrevoGameScene::UpgradeButtonName(type);
    const Box b = BoxOf(button);
    EXPECT_TRUE(Inside(b, WholeWindow())) << BrevoGameScene::UpgradeButtonName(type);
    EXPECT_GT(Colours(b, 3), 8) << BrevoGameScene::UpgradeButtonName(type) << " is blank";
    for (const Box& other : boxes) {
      const bool apart = b.x >= other.x + other.w || other.x >= b.x + b.w || b.y >= other.y + other.h ||
                         other.y >= b.y + b.h;
      EXPECT_TRUE(apart) << BrevoGameScene::UpgradeButtonName(type) << " overlaps another button";
    }
    boxes.push_back(b);
  }
  const Box row = BoxOf(view->ndUpgrades.Get());
  const glm::vec3 withButtons = Mean(row);

  // The starting drag hides them: the same place then shows the road, not the buttons.
  DragToStart();
  EXPECT_FALSE(view->ndUpgrades->activeInHierarchy());
  EXPECT_GT(glm::length(Mean(row) - withButtons), 10.0f) << "the buttons still show after the start";
}

// Drawn with GL, the halves of a cut fruit keep the skin's colours and texture points.
TEST_F(GameSceneScreenTest, TheHalvesOfAFruitCutOnScreenKeepTheSkinsSurface) {
  ASSERT_TRUE(engine::Renderer::Get().gpu());
  engine::GameObject* level = view->ndLevel.Get();
  ASSERT_NE(level, nullptr);
  const auto fruit = level->GetComponentsInChildren<Fruit>(true);
  ASSERT_FALSE(fruit.empty());
  engine::GameObject* whole = fruit.front()->gameObject();
  const std::string name = whole->name();
  const std::shared_ptr<engine::Mesh> source = whole->GetComponent<engine::MeshRenderer>()->mesh();
  ASSERT_TRUE(source && !source->colors.empty());
  view->SliceFruit(whole);
  Frames(1, DT);
  for (const char* side : {"_lower", "_upper"}) {
    SCOPED_TRACE(side);
    engine::GameObject* half = engine::GameObject::Find(name + side);
    ASSERT_NE(half, nullptr);
    const std::shared_ptr<engine::Mesh> mesh = half->GetComponent<engine::MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->colors.size(), mesh->positions.size());
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    const auto textured = std::count_if(mesh->uvs.begin(), mesh->uvs.end(), [](const glm::vec2& uv) { return uv != glm::vec2(0.0f); });
    EXPECT_GT(textured, static_cast<std::ptrdiff_t>(mesh->uvs.size() / 2)) << "the skin's texture points were dropped";
  }
}

}  // namespace
}  // namespace brevo
