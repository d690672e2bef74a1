/*
 * Checks how the fail dialog ends: restart closes it and then calls back once, home loads the menu
 * scene without the callback, and the banner stays up until restart. Open's callback notes its
 * count and what it saw in the fixture's fields, which the tests read after a press.
 */
#include "game/ui/FailComponent.hpp"

#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

class FailTest : public DialogTest {
 protected:
  void Open() {
    FailComponent::CreateAndPop([this] {
      ++calls;
      // Sampled inside the callback, since after the press the dialog is gone whichever came
      // first.
      goneBeforeCall = Named("FailView") == nullptr && !dialogs()->HasDialog();
    });
    Frames(1);
  }
  int calls = 0;
  bool goneBeforeCall = false;
};

TEST_F(FailTest, RestartClosesTheDialogAndThenCallsBackOnce) {
  Open();
  ASSERT_NE(Named("FailView"), nullptr);
  EXPECT_EQ(TextOf("Title"), "挑战失败");
  Press(FailComponent::RESTART_BUTTON);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(goneBeforeCall);
  EXPECT_EQ(Played("button"), 1);
  // Further frames give a repeated callback the chance to show.
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(FailTest, HomeLoadsTheMenuSceneOfTheRunningGameWithoutCallingBack) {
  Open();
  Press(FailComponent::HOME_BUTTON);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_TRUE(SceneLoaded("Brevo_MenuScene"));
  EXPECT_EQ(calls, 0);
}

TEST_F(FailTest, TheBottomBannerIsUpWhileTheDialogLives) {
  Open();
  EXPECT_EQ(sdk->CallsTo("showBannerAd").size(), 1u);
  EXPECT_TRUE(sdk->CallsTo("removeBannerAd").empty());
  Press(FailComponent::RESTART_BUTTON);
  EXPECT_EQ(sdk->CallsTo("removeBannerAd").size(), 1u);
}

}  // namespace
}  // namespace brevo::test
