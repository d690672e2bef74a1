#include "engine/platform/KeyValueStore.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brevo::test
