#include "engine/assets/Resources.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/play/PlayFixture.hpp"
#include "tests/game/ui/DialogFixture.hpp"
#include "tests/support/LevelBreaks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace brevo::test {
namespace {

using GameViewDialogTest = DialogTest;

TEST_F(GameViewDialogTest, SettingsButtonOpensTheSettingsDialog) {
  StartView();
  view->OnSettingClicked();
  Frames(1);
  ASSERT_NE(Named("SettingView"), nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(Named("SettingView")));
}

TEST_F(GameViewDialogTest, ClearButtonEmptiesTheStoreAndOpensTheLevelSelect) {
  AppState::Instance()->debug = true;
  StartView();
  PlayerMan::Instance()->ForceSetLevel(4);
  AudioPlayer::Instance()->SetMusicOn(false);
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  ASSERT_TRUE(store.HasKey(PlayerMan::PLAYER_KEY));
  ASSERT_TRUE(store.HasKey(AudioPlayer::MUSIC_ON_KEY));

  view->OnClearClicked();
  Frames(1);
  EXPECT_FALSE(store.HasKey(PlayerMan::PLAYER_KEY));
  EXPECT_FALSE(store.HasKey(AudioPlayer::MUSIC_ON_KEY));
  ASSERT_NE(Named("DebugView"), nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(Named("DebugView")));
  EXPECT_EQ(TextOf("LevelLabel"), "Level:4") << "the level the player was on";
}

// Without --debug the handler keeps the profile even when something calls it.
TEST_F(GameViewDialogTest, WithoutDebugClearKeepsTheStoreAndOpensNothing) {
  StartView();
  PlayerMan::Instance()->ForceSetLevel(4);
  view->OnClearClicked();
  Frames(1);
  EXPECT_TRUE(engine::KeyValueStore::Get().HasKey(PlayerMan::PLAYER_KEY));
  EXPECT_EQ(Stored().level, 4);
  EXPECT_EQ(Named("DebugView"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
}

// The level's file changed on disk after start-up checked it: the game scene still opens, the broken
// level is not built (no non-finite position reaches the physics) and the blade can be started
// without anything breaking.
class BrokenLevelStartTest : public PlayTest, public ::testing::WithParamInterface<LevelBreak> {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
    shippedRoot_ = engine::Resources::root();
  }
  void TearDown() override {
    engine::Resources::SetRoot(shippedRoot_);
    PlayTest::TearDown();
  }
  std::string shippedRoot_;
};

TEST_P(BrokenLevelStartTest, TheLevelIsNotBuiltAndTheSceneRunsOn) {
  TempDir assets;
  CopyAssetsWithBrokenLevel(shippedRoot_, assets.path(), 1, GetParam());
  engine::Resources::SetRoot(assets.path().string());
  engine::Log::StartCapture();
  BrevoGameView* view = BrevoGameScene::Build();
  Frames(1, DT);
  const std::string log = engine::Log::StopCapture();
  ASSERT_NE(view, nullptr);

  EXPECT_NE(log.find("level 1 is not built, its template Brevo/Prefabs/Levels/Level 1 is unusable"), std::string::npos) << log;
  // A file that no longer parses is named by the loader; the others by what is wrong inside.
  const std::set<std::string> unreadable = {"Missing", "Truncated", "Empty"};
  const std::string fault = unreadable.count(GetParam().name) ? "could not be loaded" : GetParam().fault;
  EXPECT_NE(log.find(fault), std::string::npos) << log;
  EXPECT_TRUE(view->ndLevel->children().empty()) << "nothing of the broken level stands in the scene";
  EXPECT_EQ(view->levelComp(), nullptr);

  input().InjectDown(0, {270.0f, 900.0f});
  Frames(1, DT);
  input().InjectMove(0, {300.0f, 900.0f});
  Frames(30, DT);
  const glm::vec3 at = view->player->transform()->position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

// A level without a finish or a road is still built and played, as a level start always played it;
// only what is unsafe to build is refused there.
INSTANTIATE_TEST_SUITE_P(Broken, BrokenLevelStartTest, ::testing::ValuesIn(UnsafeLevelBreaks()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brevo::test
