/*
 * Checks the icon that promotes another game: when it is absent, which game it picks, how often it
 * changes and what a tap on it does. LeastPlayed steers the pick by writing the play counts in
 * AppsMan, the menu scene is opened to create the icon, and stepping game time brings the next
 * pick. Cross promotion has to be switched on before the scene opens, since the home view is built
 * without the icon otherwise.
 */
#include "game/ui/ImportComponent.hpp"

#include "engine/ui/Image.hpp"
#include "tests/game/ui/HomeFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brevo::test {
namespace {

class ImportComponentTest : public HomeTest {
 protected:
  // Which game is least played decides the pick: the one at 0, the others above it.
  static void LeastPlayed(AppName app) {
    // Overwrites the count of each configured game, so a later call fully replaces the earlier
    // choice.
    for (const PromCfg& cfg : AppsMan::Instance()->GetAppConfigs()) {
      AppsMan::Instance()->playedCountMap[cfg.name] = cfg.name == app ? 0 : 5;
    }
  }
  std::string IconShown() const {
    engine::GameObject* go = Named("Import");
    engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : "<none>";
  }
};

TEST_F(ImportComponentTest, WithCrossPromotionOffThereIsNoIconAndAPlacedOneHidesItself) {
  Open(MENU_SCENE);
  EXPECT_EQ(Named("Import"), nullptr);
  EXPECT_EQ(Named("PlayOther"), nullptr);

  engine::GameObject* placed = engine::GameObject::Create("Placed");
  auto* import = placed->AddComponent<ImportComponent>();
  // That is 4 s, longer than the 3 s between two picks, so a later pick would have shown as well.
  Step(400);
  EXPECT_FALSE(placed->activeSelf());
  EXPECT_FALSE(import->currentCfg().has_value());
}

// The home's icon picks a game on its first frame and again every 3 seconds of game time, each
// time the least played of the highest priority.
TEST_F(ImportComponentTest, TheIconChangesEveryThreeSeconds) {
  AppsMan::Instance()->crossOpened = true;
  LeastPlayed(AppName::Kindral);
  Open(MENU_SCENE);
  auto* import = engine::FindObjectOfType<ImportComponent>();
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(import->currentCfg().has_value());
  EXPECT_EQ(import->currentCfg()->name, AppName::Kindral);
  EXPECT_EQ(IconShown(), "icon_15");

  // New counts do not touch the icon at once; they matter at the next pick.
  LeastPlayed(AppName::Malvict);
  Step(280);  // 2.8 s
  EXPECT_EQ(import->currentCfg()->name, AppName::Kindral) << "not yet 3 seconds";
  // Together with the 2.8 s this makes 3.2 s, just past the change.
  Step(40);
  EXPECT_EQ(import->currentCfg()->name, AppName::Malvict);
  EXPECT_EQ(IconShown(), "icon_1");

  LeastPlayed(AppName::Arnolt);
  import->Stop();
  // Enough time for another pick, which would have gone to the game set above.
  Step(400);
  EXPECT_EQ(import->currentCfg()->name, AppName::Malvict) << "a stopped icon keeps its game";
}

TEST_F(ImportComponentTest, ATapSelectsTheShownGameLoadsTheLoadingScreenAndReportsIt) {
  AppsMan::Instance()->crossOpened = true;
  LeastPlayed(AppName::Helvash);
  Open(MENU_SCENE);
  // Drops what the SDK recorded while the scene was opening.
  sdk->ClearCalls();
  TapOn("Import");
  EXPECT_EQ(AppsMan::Instance()->GetCurrentName(), AppName::Helvash);
  EXPECT_EQ(AppState::Instance()->GamePrefix, "Helvash/");
  EXPECT_TRUE(SceneLoaded(LOADING_RESOURCES_SCENE));
  const auto events = TrackedEvents();
  // Searches the list, so other events beside the click are allowed.
  EXPECT_NE(std::find(events.begin(), events.end(), R"(CrossClicked {"name":"Helvash"})"), events.end())
      << ::testing::PrintToString(events);
}

}  // namespace
}  // namespace brevo::test
