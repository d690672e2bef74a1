/*
 * Exercises the two dialogs of one component: a plain reward popup, and an offer that pays only
 * for a watched video. Each test opens one with Recorder as its end action, then presses a button,
 * plays a video or lets the bot act, and reads the recorded answers. An answer of true means the
 * video was watched; closing a dialog by button answers false, and an offer taken away by CloseAll
 * gives no answer at all. The tests also follow the calls made to the recording SDK for banners
 * and videos.
 */
#include "game/ui/GetItemComponent.hpp"

#include "engine/ui/Image.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class GetItemTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A video is ready by default; the test of a missing one sets this back to 0.
    sdk->SetInt("isRewardVideoReady", 1);
  }
  // The endAction's answers, each with whether the dialog was already gone.
  GetItemComponent::EndAction Recorder() {
    // Both vectors grow by one entry per answer, so equal indexes belong together and the size
    // tells how often the creator was called. The lambda holds this fixture, which has to outlive
    // the dialog.
    return [this](bool watched) {
      results.push_back(watched);
      closedBeforeAnswer.push_back(!dialogs()->HasDialog());
    };
  }
  void OpenOffer() {
    // The name "open_box" is what StoreMan later reports for the video, while "open_chest" is the
    // sound played on opening.
    GetItemComponent::CreateAndPopWatchAds(Utils::GetSpriteFrame("UI", "box_2"), "desc", "Open", 1.5f, "open_box",
                                           Recorder(), "open_chest");
    Frames(1);
  }

  std::vector<bool> results;
  std::vector<bool> closedBeforeAnswer;
};

TEST_F(GetItemTest, TheRewardPopupShowsThePictureAtItsNativeSizeScaledAndTheAmount) {
  const engine::SpritePtr diamond = Utils::GetSpriteFrame("UI", "diamond_2");
  ASSERT_TRUE(diamond);
  GetItemComponent::CreateAndPop(diamond, "+500", Recorder(), 1.5f);
  engine::GameObject* view = Named("GetItemView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(view));
  EXPECT_EQ(TextOf("ItemCount"), "+500");
  EXPECT_EQ(TextOf("Title"), "恭喜获得");
  EXPECT_EQ(TextOf("Label"), "领取");
  engine::GameObject* image = Named("ItemImage");
  EXPECT_EQ(image->GetComponent<engine::Image>()->sprite, diamond);
  // The rectangle keeps the sprite's own size and the 1.5 goes into the scale alone, with z left
  // at 1.
  EXPECT_EQ(engine::RectTransform::Of(image)->sizeDelta(), diamond->size());
  EXPECT_EQ(image->transform()->localScale(), glm::vec3(1.5f, 1.5f, 1.0f));
  EXPECT_EQ(Played("get_items"), 1);
}

// Which button ends the plain popup, and what the creator hears.
struct CloseCase {
  const char* name;
  const char* button;
};

// Lets gtest print the case's name instead of the raw bytes of the struct.
inline void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class GetItemCloseTest : public GetItemTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GetItemCloseTest, EitherButtonClosesThePopupAndTheCreatorHearsFalseOnce) {
  GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond_2"), "+50", Recorder());
  Frames(1);
  Press(GetParam().button);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(closedBeforeAnswer, std::vector<bool>{true});
  EXPECT_EQ(Played("button"), 1);
  // A second answer could come on a later frame, so a few more run before the count is checked
  // again.
  Frames(5);
  EXPECT_EQ(results.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GetItemCloseTest,
                         ::testing::Values(CloseCase{"Ok", GetItemComponent::OK_BUTTON},
                                           CloseCase{"Close", GetItemComponent::CLOSE_BUTTON}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GetItemTest, ClosingThePopupRemovesTheBottomBannerEvenWhenAnotherPartShowedIt) {
  // With no banner reported as up, the popup asks for the bottom one itself.
  sdk->SetInt("isShowBannerAd", 0);
  GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond_2"), "+50", Recorder());
  Frames(1);
  EXPECT_EQ(BannerCalls("showBannerAd"), std::vector<std::string>{"bottom"});
  sdk->SetInt("isShowBannerAd", 1);  // the game view has it up as well
  Press(GetItemComponent::OK_BUTTON);
  // The changed flag does not hold the removal back: exactly one is expected, for the bottom
  // banner.
  EXPECT_EQ(BannerCalls("removeBannerAd"), std::vector<std::string>{"bottom"});
}

TEST_F(GetItemTest, TheVideoOfferShowsItsTextsAndPlaysItsOwnSound) {
  OpenOffer();
  ASSERT_NE(Named("BoxView"), nullptr);
  EXPECT_EQ(TextOf("Desc"), "desc");
  EXPECT_EQ(TextOf("Label"), "Open");
  EXPECT_EQ(Named("ItemImage")->transform()->localScale(), glm::vec3(1.5f, 1.5f, 1.0f));
  EXPECT_EQ(Played("open_chest"), 1);
  // The offer's sound replaces the popup's "get_items" and is not added to it.
  EXPECT_EQ(Played("get_items"), 0);
}

TEST_F(GetItemTest, AnOfferClosedWithItsCloseButtonAnswersFalse) {
  OpenOffer();
  Press(GetItemComponent::BOX_CLOSE_BUTTON);
  EXPECT_EQ(results, std::vector<bool>{false});
  // Closing must not start a video on the way out.
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
}

TEST_F(GetItemTest, AWatchedVideoClosesTheOfferAndAnswersTrueOnce) {
  OpenOffer();
  Press(GetItemComponent::WATCH_BUTTON);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "open_box");
  EXPECT_TRUE(dialogs()->HasDialog()) << "open while the video runs";
  PlayVideo(true);
  // The answer may come some frames after the video's end, so 0.6 s pass before it is checked, and
  // a further second below shows that it is not repeated.
  RunFor(0.6f);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(closedBeforeAnswer, std::vector<bool>{true});
  EXPECT_EQ(Named("BoxView"), nullptr);
  RunFor(1.0f);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(GetItemTest, AnUnwatchedOrMissingVideoLeavesTheOfferOpen) {
  OpenOffer();
  Press(GetItemComponent::WATCH_BUTTON);
  // The video ended without being watched to its end: no answer is given and the offer can be
  // tried again.
  PlayVideo(false);
  RunFor(0.6f);
  EXPECT_TRUE(results.empty());
  EXPECT_NE(Named("BoxView"), nullptr);

  // Now no video is ready, so the same button has nothing to play and the offer still waits.
  sdk->SetInt("isRewardVideoReady", 0);
  Press(GetItemComponent::WATCH_BUTTON);
  EXPECT_TRUE(results.empty());
  EXPECT_NE(Named("BoxView"), nullptr);

  // The one false comes from this button; neither failed attempt added an answer before it.
  Press(GetItemComponent::BOX_CLOSE_BUTTON);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(GetItemTest, AVideoThatEndsAfterTheOfferWentAwayIsHarmless) {
  OpenOffer();
  Press(GetItemComponent::WATCH_BUTTON);
  // Takes the dialog away while its video is still running, so the result arrives with no offer
  // left to answer.
  dialogs()->CloseAll();
  PlayVideo(true);
  RunFor(0.6f);
  EXPECT_TRUE(results.empty()) << "the offer was taken away, not answered";
  EXPECT_FALSE(dialogs()->HasDialog());
}

TEST_F(GetItemTest, WithoutItsTemplateTheCreatorHearsFalseAtOnce) {
  // The prefix is the first part of the template's path, so both lookups fail, as the two log
  // lines below show.
  AppState::Instance()->GamePrefix = "Nowhere/";
  GetItemComponent::CreateAndPop(nullptr, "+1", Recorder());
  GetItemComponent::CreateAndPopWatchAds(nullptr, "d", "b", 1.0f, "open_box", Recorder(), "open_box");
  // No frame has run, so both answers were given inside the creating calls; a creator waiting for
  // its end action is not left hanging.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_TRUE(engine::Log::Captured("GetItemComponent no dialog view in Nowhere/Prefabs/GetItemView"));
  EXPECT_TRUE(engine::Log::Captured("GetItemComponent no dialog view in Nowhere/Prefabs/BoxView"));
  EXPECT_FALSE(dialogs()->HasDialog());
}

// The bot takes a video offer through its watch button and oks a reward popup.
TEST_F(GetItemTest, TheBotWatchesTheVideoOfAnOfferAndOksARewardPopup) {
  AutoPlayer::Install(AutoPlayer::Options{});
  OpenOffer();
  // The bot presses in its own time: the loop stops at the first video request and gives up after
  // 120 frames.
  for (int i = 0; i < 120 && sdk->CallsTo("showRewardVideoAd").empty(); ++i) Frames(1);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u) << "the watch button was pressed";
  PlayVideo(true);
  RunFor(1.0f);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond_2"), "+5", Recorder());
  RunFor(1.0f);
  // The answers add up over both dialogs: true from the offer's video, then false from the popup's
  // ok button.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_TRUE(engine::Log::Captured("AutoPlayer: pressing btnGetItemOk on GetItemView"));
  // Still one request in all, so the bot asked for no second video.
  EXPECT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
}

}  // namespace
}  // namespace brevo::test
