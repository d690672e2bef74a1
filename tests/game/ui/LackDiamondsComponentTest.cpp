/*
 * Follows the offer shown when diamonds run short: watching its video pays through a separate
 * reward popup and leaves the offer open, and only the close button runs the end action. The steps
 * build on each other, as the popup lies over the offer and has to be confirmed before the offer
 * is closed.
 */
#include "game/ui/LackDiamondsComponent.hpp"

#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class LackDiamondsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Without a ready video the watch button could not lead to the request checked below.
    sdk->SetInt("isRewardVideoReady", 1);
  }
};

TEST_F(LackDiamondsTest, TheOfferStaysOpenForItsVideoAndEndsOnlyWithTheCloseButton) {
  int ended = 0;
  bool openWhenEnded = false;
  LackDiamondsComponent::CreateAndPop([&] {
    ++ended;
    // Noted inside the action, because the dialog is closed by the time the press returns.
    openWhenEnded = dialogs()->HasDialog();
  });
  EXPECT_EQ(TextOf("Amount"), "+300");
  const auto played = EffectsPlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "warning"), 1);
  Frames(1);

  // The video without a result action: the reward gate pays its own reward in its own popup.
  const int before = PlayerMan::Instance()->GetDiamonds();
  Press(LackDiamondsComponent::WATCH_BUTTON);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "lack_diamonds");
  PlayVideo(true);
  RunFor(0.6f);
  EXPECT_EQ(ended, 0);
  ASSERT_NE(Named("LackDiamondsView"), nullptr) << "the offer stays";
  ASSERT_NE(Named("GetItemView"), nullptr);
  Press(GetItemComponent::OK_BUTTON);
  // The balance grows by the gate's 500, not by the 300 on the offer's label.
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500);
  EXPECT_TRUE(engine::Log::Captured("reason:reward_video_lack_diamonds"));

  Press(LackDiamondsComponent::CLOSE_BUTTON);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(openWhenEnded) << "the action runs before the dialog closes";
  EXPECT_FALSE(dialogs()->HasDialog());
}

}  // namespace
}  // namespace brevo::test
