/*
 * Checks the revive offer: a countdown that ends in a refusal, a reward video that revives, and a
 * video cut short that leaves the offer open. Open() collects the answers in a list, so comparing
 * with a single entry also proves that the dialog answered just once. WatchCount() steps the
 * frames and gathers the labels shown until the dialog goes.
 */
#include "game/ui/ReviveComponent.hpp"

#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

class ReviveTest : public DialogTest {
 protected:
  static constexpr float STEP = 0.01f;

  void Open() {
    ReviveComponent::CreateAndPop([this](bool revived) {
      results.push_back(revived);
      // Read inside the callback, as the order matters: view and dialog must be gone before the
      // answer is given.
      goneBeforeCall = Named("ReviveView") == nullptr && !dialogs()->HasDialog();
    });
    // This frame already counts towards the dialog's life, hence the + 1 where the total is
    // checked.
    Frames(1, STEP);
  }
  std::string Count() const { return TextOf("Count"); }
  // The labels shown frame by frame while the dialog lives, each change once; at most `frames`.
  std::vector<std::string> WatchCount(int frames, int* framesOpen = nullptr) {
    std::vector<std::string> seen;
    int n = 0;
    while (n < frames && Named("ReviveView") != nullptr) {
      const std::string shown = Count();
      // Repeats are dropped, so 3, 3, 2 is kept as 3, 2 and a halted countdown leaves one entry.
      if (seen.empty() || seen.back() != shown) seen.push_back(shown);
      Frames(1, STEP);
      ++n;
    }
    if (framesOpen) *framesOpen = n;
    return seen;
  }

  std::vector<bool> results;
  bool goneBeforeCall = false;
};

TEST_F(ReviveTest, LeftAloneItCountsThreeToZeroAndClosesAfterFourSecondsReportingFalse) {
  Open();
  int framesOpen = 0;
  // 1000 frames are ten seconds, so the loop should end because the dialog closed and not at its
  // limit.
  const std::vector<std::string> seen = WatchCount(1000, &framesOpen);
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
  // Four seconds of 10 ms frames, the opening frame included.
  EXPECT_NEAR(framesOpen + 1, 400, 2);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(goneBeforeCall);
}

TEST_F(ReviveTest, AWatchedVideoRevivesAndCloses) {
  sdk->SetInt("isRewardVideoReady", 1);
  Open();
  Press(ReviveComponent::CONTINUE_BUTTON);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  PlayVideo(true);
  // Another second passes, in which a second answer would show up in the list.
  Frames(100, STEP);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(goneBeforeCall);
}

TEST_F(ReviveTest, AnUnwatchedVideoLeavesTheOfferOpenAndHaltedUntilItsCloseButton) {
  sdk->SetInt("isRewardVideoReady", 1);
  Open();
  Press(ReviveComponent::CONTINUE_BUTTON);
  // Taken before the video ends, so the later labels can be compared with the moment the countdown
  // stopped.
  const std::string halted = Count();
  PlayVideo(false);
  // Ten seconds is far beyond the four-second countdown, so a single label means that it did not
  // start again.
  const std::vector<std::string> seen = WatchCount(1000);
  EXPECT_EQ(seen, std::vector<std::string>{halted});
  EXPECT_NE(Named("ReviveView"), nullptr);
  EXPECT_TRUE(results.empty());
  Press(ReviveComponent::CLOSE_BUTTON);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ReviveTest, WithoutAReadyVideoContinueIsIgnoredAndTheCountDownGoesOn) {
  sdk->SetInt("isRewardVideoReady", 0);
  Open();
  Press(ReviveComponent::CONTINUE_BUTTON);
  EXPECT_EQ(Played("button"), 1);
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
  const std::vector<std::string> seen = WatchCount(1000);
  // Reaching zero shows that the ignored press did not halt the countdown.
  EXPECT_EQ(seen.back(), "0");
  EXPECT_EQ(results, std::vector<bool>{false});
}

}  // namespace
}  // namespace brevo::test
