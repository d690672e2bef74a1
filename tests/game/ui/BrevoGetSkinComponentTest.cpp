/*
 * Follows the dialog that offers a waiting skin for a watched video. A watched video grants and
 * equips the skin, clears the waiting state and opens a reward popup over the dialog; dismissing
 * that popup closes the dialog and then runs the caller's close action. Refusing closes at once
 * with the same action, while an unwatched video leaves the dialog open. The fixture counts the
 * close actions, and the tests check both the count and the moment at which they run.
 */
#include "game/ui/BrevoGetSkinComponent.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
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

// The id is repeated in the expected tracking parameters as the text "7", so the two have to
// change together.
constexpr std::int32_t WAITING = 7;

class BrevoGetSkinTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    sdk->SetInt("isRewardVideoReady", 1);
    PlayerMan::Instance()->SetWaitSkinId(WAITING);
    // Full progress is part of the starting state, so a reset to 0 after the grant can be told
    // from no change.
    PlayerMan::Instance()->SetSkinPercent(1.0f);
  }
  void Open() {
    // The lookup happens inside the callback, so it records whether the dialog was already gone at
    // that moment and not merely by the end of the test. Nothing is asserted about the view, which
    // lets the test without a template use Open too.
    BrevoGetSkinComponent::CreateAndPop([this] {
      ++closeActions;
      dialogGoneAtCloseAction = Named("SkinUnlock") == nullptr;
    });
    Frames(1);
  }
  engine::SpritePtr SkinSprite(std::int32_t id) const {
    return Utils::GetSpriteFrame("SkinsUI", "skin_" + std::to_string(id));
  }
  // Checks the waiting id and the full progress as well as ownership, so the same skin can still
  // be offered later.
  void ExpectNothingGiven() {
    const PlayerInfo p = Stored();
    EXPECT_FALSE(PlayerMan::Instance()->HasSkin(WAITING));
    EXPECT_NE(p.currentSkinId, WAITING);
    EXPECT_EQ(p.waitSkinId, WAITING);
    EXPECT_EQ(p.skinPercent, 1.0f);
    EXPECT_EQ(Named("GetItemView"), nullptr);
  }

  int closeActions = 0;
  bool dialogGoneAtCloseAction = false;
};

TEST_F(BrevoGetSkinTest, AWatchedVideoGivesTheWaitingSkinShowsItAndClosesAfterTheReward) {
  Open();
  engine::GameObject* skin = Named("Skin");
  ASSERT_NE(skin, nullptr);
  ASSERT_TRUE(SkinSprite(WAITING));
  EXPECT_EQ(skin->GetComponent<engine::Image>()->sprite, SkinSprite(WAITING));

  Press(BrevoGetSkinComponent::WATCH_BUTTON);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "watch_get_skins");
  PlayVideo(true);
  RunFor(0.6f);

  const PlayerInfo p = Stored();
  EXPECT_TRUE(PlayerMan::Instance()->HasSkin(WAITING));
  EXPECT_EQ(p.currentSkinId, WAITING);
  EXPECT_EQ(p.skinPercent, 0.0f);
  EXPECT_EQ(p.waitSkinId, 0);
  ASSERT_NE(Named("GetItemView"), nullptr);
  EXPECT_EQ(TextOf("ItemCount"), "+1");
  EXPECT_EQ(Named("ItemImage")->GetComponent<engine::Image>()->sprite, SkinSprite(WAITING));
  EXPECT_NE(Named("SkinUnlock"), nullptr) << "stays under the reward until that is dismissed";
  EXPECT_EQ(closeActions, 0);
  bool tracked = false;
  for (const SdkCall& c : sdk->CallsTo("trackEvent")) {
    std::string name, params;
    SdkArgString(c.args, 0, name);
    SdkArgString(c.args, 1, params);
    // Other events may be recorded too, so one event matching in both name and parameters is
    // enough.
    tracked = tracked || (name == "Brevo_WatchGetSkin" && params == R"({"skinId":"7"})");
  }
  EXPECT_TRUE(tracked);

  Press(GetItemComponent::OK_BUTTON);
  EXPECT_EQ(closeActions, 1);
  EXPECT_TRUE(dialogGoneAtCloseAction);
  EXPECT_FALSE(dialogs()->HasDialog());
  // Another second passes to catch a close action that would run a second time late.
  RunFor(1.0f);
  EXPECT_EQ(closeActions, 1);
}

// Ways a video can fail to be watched; none of them gives anything or closes the dialog.
struct UnwatchedCase {
  const char* name;
  bool videoReady;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
inline void PrintTo(const UnwatchedCase& c, std::ostream* os) { *os << c.name; }

class BrevoGetSkinUnwatchedTest : public BrevoGetSkinTest, public ::testing::WithParamInterface<UnwatchedCase> {};

TEST_P(BrevoGetSkinUnwatchedTest, ChangesNothingAndLeavesTheDialogOpen) {
  sdk->SetInt("isRewardVideoReady", GetParam().videoReady ? 1 : 0);
  Open();
  Press(BrevoGetSkinComponent::WATCH_BUTTON);
  // Only a ready video can be played to its skip; with none ready the press is all that happens.
  if (GetParam().videoReady) PlayVideo(false);
  RunFor(0.6f);
  ExpectNothingGiven();
  EXPECT_NE(Named("SkinUnlock"), nullptr);
  EXPECT_EQ(closeActions, 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, BrevoGetSkinUnwatchedTest,
                         ::testing::Values(UnwatchedCase{"Skipped", true}, UnwatchedCase{"NoneReady", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoGetSkinTest, LettingTheSkinGoClosesAndThenRunsTheCloseActionOnce) {
  Open();
  Press(BrevoGetSkinComponent::CLOSE_BUTTON);
  EXPECT_EQ(closeActions, 1);
  EXPECT_TRUE(dialogGoneAtCloseAction);
  EXPECT_FALSE(dialogs()->HasDialog());
  ExpectNothingGiven();
  const auto played = EffectsPlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "button"), 1);
}

TEST_F(BrevoGetSkinTest, AVideoEndingAfterTheDialogWentAwayGivesNothing) {
  Open();
  Press(BrevoGetSkinComponent::WATCH_BUTTON);
  // The dialog goes away while the video is still running, so its answer arrives with no dialog
  // left to receive it.
  dialogs()->CloseAll();
  PlayVideo(true);
  RunFor(0.6f);
  ExpectNothingGiven();
  EXPECT_EQ(closeActions, 0) << "taken away by the scene, not closed by the player";
}

TEST_F(BrevoGetSkinTest, WithoutItsTemplateTheCloseActionRunsAtOnce) {
  // The prefix is part of the template's path, so the lookup fails. The caller's flow depends on
  // the close action, which therefore has to run even though no dialog ever opened.
  AppState::Instance()->GamePrefix = "Nowhere/";
  Open();
  EXPECT_EQ(closeActions, 1);
  EXPECT_TRUE(engine::Log::Captured("BrevoGetSkinComponent no dialog view in Nowhere/Prefabs/SkinUnlock"));
  EXPECT_FALSE(dialogs()->HasDialog());
}

}  // namespace
}  // namespace brevo::test
