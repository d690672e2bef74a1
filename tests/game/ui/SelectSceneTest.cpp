/*
 * Drives the select scene as a player would: it opens the scene, finds entries through
 * SelectScene::EntryName and taps them. What a tap did is then read from shared state: the current
 * app in AppsMan, the scene prefix in AppState, the loaded scene and the commands recorded in
 * launched. The entry for Brevo changes the selection and the scene, while another game's entry
 * must leave both as they were.
 */
#include "game/ui/SelectScene.hpp"

#include "engine/ui/Image.hpp"
#include "game/ui/SelectGameItem.hpp"
#include "tests/game/ui/HomeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

using SelectSceneTest = HomeTest;

TEST_F(SelectSceneTest, ShowsThisGameFirstAndThenEveryPromotedGameWithItsIcon) {
  Open(SELECT_SCENE);
  struct Row {
    AppName app;
    const char* icon;
  };
  const Row rows[] = {{AppName::Brevo, "icon_16"},
                      {AppName::Malvict, "icon_1"},
                      {AppName::Arnolt, "icon_14"},
                      {AppName::Helvash, "icon_7"},
                      {AppName::Kindral, "icon_15"}};
  // 1e9 marks that no entry has been measured yet, so the first row skips the comparison. Screen y
  // grows downwards here, hence a later row must have the larger value.
  float above = 1e9f;
  for (const Row& row : rows) {
    SCOPED_TRACE(AppPrefix(row.app));
    engine::GameObject* entry = Named(SelectScene::EntryName(row.app));
    ASSERT_NE(entry, nullptr);
    engine::Image* icon = entry->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(icon->sprite, nullptr) << "the icon is in the root atlas";
    EXPECT_EQ(icon->sprite->name, row.icon);
    const float y = engine::RectTransform::Of(entry)->ScreenRect().y;
    if (above < 1e9f) {
      EXPECT_GT(y, above) << "listed top to bottom in this order";
    }
    above = y;
  }
}

TEST_F(SelectSceneTest, ThisGamesEntrySelectsItAndLoadsTheLoadingScreen) {
  // Clears the selection first; were Brevo already current, the check after the tap would pass
  // even if the tap did nothing.
  AppsMan::Instance()->SelectApp(AppName::None);
  Open(SELECT_SCENE);
  TapOn(SelectScene::EntryName(AppName::Brevo));
  EXPECT_EQ(AppsMan::Instance()->GetCurrentName(), AppName::Brevo);
  EXPECT_EQ(AppState::Instance()->ScenePrefix, "Brevo_");
  EXPECT_TRUE(SceneLoaded(LOADING_RESOURCES_SCENE));
}

// Another game is not part of this build: its entry opens its store page through the desktop
// SDK's launcher and leaves the selection, and the running game, as they were.
TEST_F(SelectSceneTest, AnotherGamesEntryOpensItsStorePage) {
  UseDesktopSdk();
  Open(SELECT_SCENE);
  TapOn(SelectScene::EntryName(AppName::Kindral));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "market://details?id=com.kelvaro.kindral"}));
  EXPECT_EQ(AppsMan::Instance()->GetCurrentName(), AppName::Brevo);
  EXPECT_TRUE(SceneLoaded(SELECT_SCENE));
}

}  // namespace
}  // namespace brevo::test
