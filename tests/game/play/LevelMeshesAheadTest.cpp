// The meshes of the level a win leads to are made while the level before it is played, so that
// the level change does not make them in its first frame. Played on the real game scene with the
// shipped levels and the game's own mesh makers.
#include "game/play/LevelMeshesAhead.hpp"

#include "engine/assets/TemplateCache.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/rewards/GameMan.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brevo {
namespace {

class LevelMeshesAheadTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
  }
  static std::vector<std::string> NotMade(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
      if (!engine::MeshLibrary::IsMade(n)) out.push_back(n);
    }
    return out;
  }
};

// Level 3 names its road pieces itself and its fruit through the fruit templates it nests.
TEST_F(LevelMeshesAheadTest, ALevelsMeshesIncludeThoseOfTheTemplatesItNests) {
  const std::vector<std::string> meshes = LevelMeshesAhead::MeshesOf(LevelCheck::TemplatePath(3));
  for (const char* name : {"Brevo/3DModels/step", "Brevo/3DModels/road_2", "Brevo/3DModels/fruit_14",
                           "Brevo/3DModels/fruit_6"}) {
    EXPECT_NE(std::find(meshes.begin(), meshes.end(), name), meshes.end()) << name;
  }
  EXPECT_EQ(std::set<std::string>(meshes.begin(), meshes.end()).size(), meshes.size()) << "each name once";
  EXPECT_TRUE(LevelMeshesAhead::MeshesOf("Brevo/Prefabs/Levels/No Such Level").empty());
}

TEST_F(LevelMeshesAheadTest, TheNextLevelsMeshesAreMadeWhileThisOneIsPlayed) {
  PlayerMan::Instance()->ForceSetLevel(3);
  BrevoGameView* view = BrevoGameScene::Build();
  Step(2);
  ASSERT_NE(view->levelComp(), nullptr) << "level 3 was built";
  const std::vector<std::string> next = LevelMeshesAhead::MeshesOf(LevelCheck::TemplatePath(4));
  const std::vector<std::string> waiting = NotMade(next);
  ASSERT_FALSE(waiting.empty()) << "level 4 has meshes level 3 does not use";

  // The level's first frames are left alone: nothing of the next level is made in them.
  Step(static_cast<int>(LevelMeshesAhead::QUIET_FRAMES) - 5);
  EXPECT_EQ(NotMade(next), waiting);

  // Then one a frame (the reading of the next level on its worker may take a few frames).
  for (int frame = 0; frame < 600 && !NotMade(next).empty(); ++frame) {
    const std::size_t before = NotMade(next).size();
    Step();
    EXPECT_LE(before - NotMade(next).size(), 1u) << "at most one mesh a frame";
  }
  EXPECT_TRUE(NotMade(next).empty()) << NotMade(next).front();
}

// The level change keeps the next level's document read ahead instead of parsing it again: it is
// in the template cache as soon as the old level is cleaned up, before any worker could parse it.
TEST_F(LevelMeshesAheadTest, TheLevelChangeKeepsTheNextLevelAsItWasReadAhead) {
  PlayerMan::Instance()->ForceSetLevel(3);
  BrevoGameScene::Build();
  Step(2);
  const std::string next = LevelCheck::TemplatePath(4);
  const std::vector<std::string> meshes = LevelMeshesAhead::MeshesOf(next);
  for (int frame = 0; frame < 600 && !NotMade(meshes).empty(); ++frame) Step();
  ASSERT_TRUE(NotMade(meshes).empty()) << "level 3 read level 4 ahead";

  bool seen = false, kept = false;
  engine().scenes().AddSceneLoadedListener([&](engine::Scene&) {
    if (seen) return;
    seen = true;
    kept = engine::TemplateCache::Contains(next);
  });
  GameMan::Instance()->SkipLevel();
  Step();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(LevelMeshesAhead::TakeRead(next).empty()) << "taken once";
}

}  // namespace
}  // namespace brevo
