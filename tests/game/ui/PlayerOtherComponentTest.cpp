#include "game/ui/PlayerOtherComponent.hpp"

#include "tests/game/ui/HomeFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace brevo::test {
namespace {

using PlayerOtherComponentTest = HomeTest;

// The home's play-another button (offered with cross promotion on): the least played game of the
// highest priority is selected and the loading screen starts it; "ZPlayOther" names this game.
TEST_F(PlayerOtherComponentTest, PlayAnotherSelectsThePromotedGameAndLoadsTheLoadingScreen) {
  AppsMan::Instance()->crossOpened = true;
  Open(MENU_SCENE);
  sdk->ClearCalls();
  TapOn("PlayOther");
  EXPECT_EQ(AppsMan::Instance()->GetCurrentName(), AppName::Kindral) << "equal counts: the highest priority";
  EXPECT_EQ(AppState::Instance()->ScenePrefix, AppPrefix(AppName::Kindral) + "_");
  EXPECT_TRUE(SceneLoaded(LOADING_RESOURCES_SCENE));
  const auto events = TrackedEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), R"(ZPlayOther {"name":"Brevo"})"), events.end())
      << ::testing::PrintToString(events);
}

TEST_F(PlayerOtherComponentTest, TheExcludedGameIsNeverPicked) {
  for (AppName excluded : {AppName::Kindral, AppName::Malvict}) {
    SCOPED_TRACE(AppPrefix(excluded));
    AppsMan::Instance()->SelectApp(AppName::Brevo);
    auto* button = engine::GameObject::Create("Other")->AddComponent<PlayerOtherComponent>();
    button->excludeAppName = excluded;
    button->PlayOtherClicked();
    EXPECT_NE(AppsMan::Instance()->GetCurrentName(), excluded);
    EXPECT_NE(AppsMan::Instance()->GetCurrentName(), AppName::Brevo);
    Step();
  }
}

}  // namespace
}  // namespace brevo::test
