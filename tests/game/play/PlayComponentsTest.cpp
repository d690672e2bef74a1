/*
 * Writes JSON templates to a temporary folder, instantiates them through the resource loader and
 * checks that component names, plain fields and object references arrive in the built objects.
 * Component types have to be registered before a template naming them is built, which SetUp does
 * for every test here. The last test builds the real levels and the blade instead of templates of
 * its own. The scene of the base fixture is not built, so its blade and view pointers stay null.
 */
#include "game/play/PlayComponents.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/play/BrevoBend.hpp"
#include "game/play/BrevoDoor.hpp"
#include "game/play/BrevoMoveUpDown.hpp"
#include "game/play/Fruit.hpp"
#include "game/play/LevelStep.hpp"
#include "game/play/MultiReward.hpp"
#include "game/play/Step.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/Player.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brevo {
namespace {

class PlayComponentsTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Templates name their components as strings, so the engine's and the game's types are
    // registered before any Build call.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    RegisterPlayComponents();
    engine::Resources::AddSearchRoot(dir_.path().string());
  }
  // Builds one template and returns its root, which callers check for null before use. The counter
  // is shared by the whole program, so two templates called "Step" still get different paths, such
  // as G1Components1/Step and G1Components2/Step.
  engine::GameObject* Build(const std::string& name, const std::string& json) {
    static int run = 0;
    const std::string path = "G1Components" + std::to_string(++run) + "/" + name;
    std::filesystem::create_directories((dir_.path() / path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Instantiate reads it.
    std::ofstream(dir_.path() / (path + ".json")) << json;
    return engine::Resources::Instantiate(path);
  }
  test::TempDir dir_;
};

// References starting with @ are paths from the template's root: "@Bend/Pivot" must give the same
// object as Find("Bend/Pivot"), and the inactive Pieces must be reachable too. Enum fields are
// given as numbers, here 0 for Dir::Left. Entries without a check below are there to be
// instantiated by name.
TEST_F(PlayComponentsTest, ALevelTemplateCanNameTheLevelComponentsAndTheirFields) {
  engine::GameObject* root = Build("Level", R"({
    "components": [{"type": "BrevoLevelComponent"}],
    "children": [
      {"name": "Apple", "tag": "Fruit", "components": [{"type": "Fruit", "fruitId": 12}, {"type": "SlicedFruit"}]},
      {"name": "Bend", "tag": "BendStart",
       "components": [{"type": "BrevoBend", "direction": 0, "center": "@Bend/Pivot"}],
       "children": [{"name": "Pivot"}]},
      {"name": "Door", "components": [{"type": "BrevoDoor", "ndDoor": "@Door/Whole", "ndDoorSegment": "@Door/Pieces"}],
       "children": [{"name": "Whole"}, {"name": "Pieces", "active": false}]},
      {"name": "Step", "components": [{"type": "Step", "cubeObj": "@Step/Cube"}],
       "children": [{"name": "Cube", "tag": "Multi", "components": [{"type": "MultiReward", "multiIndex": 3}]}]},
      {"name": "Lift", "components": [{"type": "BrevoMoveUpDown", "container": "@", "moveUpSpeed": 1.5}]},
      {"name": "Swing", "components": [{"type": "PencilMoveLeftRight", "xLimit": 2}, {"type": "BrevoItemRotate", "RotateSpeed": [0, 90, 0]}]},
      {"name": "Ring", "components": [{"type": "BrevoGoldRotate", "count": 6}, {"type": "BottomObstacle", "group": 2}]},
      {"name": "Marks", "components": [{"type": "BrevoKey"}, {"type": "BrevoObstacle"}, {"type": "BrevoChestBox"},
                                         {"type": "BrevoBottom"}, {"type": "BrevoRoad"}, {"type": "PencilS"}]},
      {"name": "Blade", "tag": "Wheel",
       "components": [{"type": "Player"}, {"type": "Pencil"}, {"type": "PencilBody"}, {"type": "PencilCut"},
                      {"type": "BrevoPlayer"}, {"type": "Rigidbody"}, {"type": "CustomGravity", "gravityScale": 2}]},
      {"name": "Finish", "tag": "Success", "components": [{"type": "Success", "effect": "@Finish/Effect"}],
       "children": [{"name": "Effect", "active": false}]}
    ]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform()->Find("Apple")->gameObject()->GetComponent<Fruit>()->fruitId, 12);
  const BrevoBend* bend = root->transform()->Find("Bend")->gameObject()->GetComponent<BrevoBend>();
  EXPECT_EQ(bend->direction, Dir::Left);
  EXPECT_EQ(bend->center.Get(), root->transform()->Find("Bend/Pivot")->gameObject());
  const BrevoDoor* door = root->transform()->Find("Door")->gameObject()->GetComponent<BrevoDoor>();
  EXPECT_EQ(door->ndDoorSegment.Get(), root->transform()->Find("Door/Pieces")->gameObject());
  EXPECT_EQ(root->transform()->Find("Step/Cube")->gameObject()->GetComponent<MultiReward>()->multiIndex, 3);
  EXPECT_EQ(root->transform()->Find("Lift")->gameObject()->GetComponent<BrevoMoveUpDown>()->moveUpSpeed, 1.5f);
}

TEST_F(PlayComponentsTest, ASceneCanWireTheRunControllerAndItsLevelSteps) {
  engine::GameObject* root = Build("GameScene", R"({
    "components": [{"type": "BrevoGameView", "GameMoveSpeed": 7, "player": "@Blade", "ndLevel": "@Level",
                    "ndLevelSteps": ["@Row/A", "@Row/B"], "slicedPieceVelocity": [4, 1, -1]}],
    "children": [
      {"name": "Blade", "components": [{"type": "Rigidbody", "useGravity": false}]},
      {"name": "Level"},
      {"name": "Row", "children": [{"name": "A", "components": [{"type": "LevelStep"}]},
                                   {"name": "B", "components": [{"type": "LevelStep"}]}]}
    ]})");
  ASSERT_NE(root, nullptr);
  // Hides the fixture's member of the same name, which is null here because BuildScene is not
  // called.
  auto* view = root->GetComponent<BrevoGameView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GameMoveSpeed, 7.0f);
  // The template sets this value on the view, but it ends up in the view's slicer.
  EXPECT_EQ(view->slicer().slicedPieceVelocity, glm::vec3(4.0f, 1.0f, -1.0f));
  ASSERT_EQ(view->ndLevelSteps.size(), 2u);
  // The list keeps the order of the template, so index 1 is B.
  EXPECT_EQ(view->ndLevelSteps[1]->gameObject()->name(), "B");
  // The view starts on its first frame. After that it can be found from the blade, and the blade's
  // velocity is GameMoveSpeed along z, (0, 0, 7).
  Step();
  EXPECT_EQ(BrevoGameView::Of(root->transform()->Find("Blade")->gameObject()), view);
  EXPECT_EQ(view->playerVelocity(), glm::vec3(0.0f, 0.0f, 7.0f));
}

TEST_F(PlayComponentsTest, AStepTakesItsIndexLabelAndWidth) {
  engine::GameObject* root = Build("Step", R"({
    "components": [{"type": "Step", "lblMulti": "@Label", "cubeObj": "@Cube"}],
    "children": [{"name": "Label", "components": [{"type": "TextMesh3D"}]},
                 {"name": "Cube", "transform": {"scale": [2, 3, 1]}, "components": [{"type": "MeshRenderer"}, {"type": "MultiReward"}]}]})");
  ASSERT_NE(root, nullptr);
  // Qualified because inside the fixture plain Step means the method that runs frames, which hides
  // the component type.
  root->GetComponent<brevo::Step>()->Init(6, 1.5f);
  EXPECT_EQ(root->transform()->Find("Label")->gameObject()->GetComponent<engine::TextMesh3D>()->text, "X6");
  engine::GameObject* cube = root->transform()->Find("Cube")->gameObject();
  EXPECT_EQ(cube->GetComponent<MultiReward>()->multiIndex, 6);
  // Just the depth takes the given width: the scale goes from (2, 3, 1) to (2, 3, 1.5).
  EXPECT_EQ(cube->transform()->localScale(), glm::vec3(2.0f, 3.0f, 1.5f));
}

// The shipped content names these components; every level and the blade must build with them.
TEST_F(PlayComponentsTest, EveryShippedLevelAndTheBladeBuild) {
  // SetUp registers component types but not the models, which this test adds before building the
  // game's own content.
  RegisterModels();
  // Capturing starts before the first build, so a template that yields an object but logs an error
  // on the way still fails the check at the end.
  engine::Log::StartCapture();
  // Level ids start at 1 and include the maximum, which comes from the configuration tables loaded
  // by the base SetUp.
  for (std::int32_t id = 1; id <= ConfigMan::Instance()->GetMaxLevel(); ++id) {
    const std::string path = "Brevo/Prefabs/Levels/Level " + std::to_string(id);
    engine::GameObject* built = engine::Resources::Instantiate(path);
    ASSERT_NE(built, nullptr) << path;
    EXPECT_NE(built->GetComponent<BrevoLevelComponent>(), nullptr) << path;
    // Removed at once, so that the levels do not pile up in the scene while the loop runs.
    engine::DestroyImmediate(built);
  }
  engine::GameObject* blade = engine::Resources::Instantiate("Brevo/Prefabs/Blade");
  ASSERT_NE(blade, nullptr);
  EXPECT_NE(blade->GetComponent<Player>(), nullptr);
  EXPECT_FALSE(engine::Log::Captured("error:")) << engine::Log::StopCapture();
}

}  // namespace
}  // namespace brevo
