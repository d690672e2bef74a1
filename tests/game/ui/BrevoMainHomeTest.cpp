#include "game/ui/BrevoMainHome.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "tests/game/ui/HomeFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

using BrevoMainHomeTest = HomeTest;

TEST_F(BrevoMainHomeTest, StartLoadsTheGameScene) {
  Open(MENU_SCENE);
  TapOn("Start");
  EXPECT_TRUE(SceneLoaded(GAME_SCENE));
}

TEST_F(BrevoMainHomeTest, SkinOpensTheSkinStoreOverTheHome) {
  Open(MENU_SCENE);
  TapOn("Skin");
  EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"SkinView"});
  EXPECT_TRUE(SceneLoaded(MENU_SCENE)) << "the home stays";
}

// The store-wiping clear is a developers' tool: a player's home has no such control, and the
// handler keeps the store when it is reached anyway; with --debug a tap deletes every key.
TEST_F(BrevoMainHomeTest, ClearExistsOnlyWithDebugAndThenWipesTheStore) {
  struct Case {
    const char* name;
    bool debug;
  };
  for (const Case c : {Case{"player", false}, Case{"developer", true}}) {
    SCOPED_TRACE(c.name);
    AppState::Instance()->debug = c.debug;
    PlayerMan::Instance()->ForceSetLevel(4);
    AudioPlayer::Instance()->SetMusicOn(false);
    engine::KeyValueStore& store = engine::KeyValueStore::Get();
    ASSERT_TRUE(store.HasKey(PlayerMan::PLAYER_KEY));
    Open(MENU_SCENE);
    if (c.debug) {
      TapOn("Clear");
    } else {
      EXPECT_EQ(Named("Clear"), nullptr);
      engine::FindObjectOfType<BrevoMainHome>()->ClearClicked();
    }
    EXPECT_EQ(store.HasKey(PlayerMan::PLAYER_KEY), !c.debug);
    EXPECT_EQ(store.HasKey(AudioPlayer::MUSIC_ON_KEY), !c.debug);
    if (!c.debug) {
      EXPECT_EQ(Stored().level, 4);
    }
  }
}

// The banner is up while the home lives, as the desktop SDK shows it; leaving the scene takes it
// down and closes the dialogs that were open over the home.
TEST_F(BrevoMainHomeTest, TheBannerLivesWithTheHomeAndLeavingClosesTheDialogs) {
  DesktopSdk& desktop = UseDesktopSdk();
  ASSERT_FALSE(desktop.bannerShown());
  Open(MENU_SCENE);
  EXPECT_TRUE(desktop.bannerShown());
  TapOn("Skin");
  ASSERT_EQ(OpenDialogs().size(), 1u);

  Open(GAME_SCENE);
  EXPECT_FALSE(desktop.bannerShown());
  EXPECT_TRUE(OpenDialogs().empty());
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

TEST_F(BrevoMainHomeTest, OnATabletTheBackgroundGrowsToCoverTheSquarerScreen) {
  struct Case {
    const char* name;
    bool pad;
    float scale;
  };
  for (const Case c : {Case{"phone", false, 1.0f}, Case{"tablet", true, BrevoMainHome::PAD_BG_SCALE}}) {
    SCOPED_TRACE(c.name);
    DesktopSdkSettings settings;
    settings.isPad = c.pad;
    UseDesktopSdk(settings);
    Open(MENU_SCENE);
    ASSERT_NE(Named("Bg"), nullptr);
    EXPECT_EQ(Named("Bg")->transform()->localScale(), glm::vec3(c.scale));
  }
}

}  // namespace
}  // namespace brevo::test
