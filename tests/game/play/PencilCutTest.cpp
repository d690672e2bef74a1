/*
 * Puts PencilCut on an object with two materials and checks that the first slot takes the current
 * skin's material while the second stays untouched. SetUp writes small material files for skins 1
 * and 4 into a temporary folder and makes it a resource root, so the lookup goes through the real
 * loading path.
 */
#include "game/play/PencilCut.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/frame/AppState.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brevo {
namespace {

// Skin materials of the test's own, under a prefix no other test loads from.
class PencilCutTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    static int run = 0;
    // Must follow the base SetUp, which sets the prefix to "Brevo/". The counter gives each run
    // its own folder: G1PencilCut1/, then G1PencilCut2/.
    AppState::Instance()->GamePrefix = "G1PencilCut" + std::to_string(++run) + "/";
    const std::filesystem::path dir = materials_.path() / AppState::Instance()->GamePrefix / "3DModels" / "SkinMaterials";
    std::filesystem::create_directories(dir);
    for (int id : {1, 4}) std::ofstream(dir / ("Skin " + std::to_string(id) + ".json")) << R"({"color": [1, 0, 0, 1]})";
    engine::Resources::AddSearchRoot(materials_.path().string());
  }
  std::string SkinPath(int id) const { return AppState::Instance()->GamePrefix + "3DModels/SkinMaterials/Skin " + std::to_string(id); }
  test::TempDir materials_;
};

TEST_F(PencilCutTest, TheTipFollowsTheSkinAndKeepsItsOtherMaterials) {
  engine::GameObject* tip = engine::GameObject::Create("Tip");
  auto* renderer = tip->AddComponent<engine::MeshRenderer>();
  auto wood = std::make_shared<engine::Material>();
  auto lead = std::make_shared<engine::Material>();
  renderer->SetMaterials({wood, lead});
  tip->AddComponent<PencilCut>();
  Step();
  ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
  EXPECT_NE(renderer->sharedMaterials()[0], wood);
  EXPECT_EQ(renderer->sharedMaterials()[1], lead);
  EXPECT_EQ(renderer->sharedMaterials()[0]->name, SkinPath(1));
  // No frame is stepped after this call: the new skin has to show at once.
  PlayerMan::Instance()->SetCurrentSkinId(4);
  EXPECT_EQ(renderer->sharedMaterials()[0]->name, SkinPath(4));
  EXPECT_EQ(renderer->sharedMaterials()[1], lead);
}

}  // namespace
}  // namespace brevo
