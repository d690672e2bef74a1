/*
 * Drives the daily bonus dialog by button presses against a fixed clock and a recording SDK, then
 * compares the dialog's state and the reward popups with the stored profile. A test writes the
 * login counter, opens the dialog, claims with or without a video, and dismisses the popups in
 * order. The counter chooses the slot, and a successful claim moves it on by one and records the
 * day number, which blocks another claim that day. The in-memory profile and the config table are
 * shared singletons, so looped cases put back what they change and leave no dialog open for the
 * next one.
 */
#include "game/ui/BrevoDailyBonusComponent.hpp"

#include "engine/platform/Clock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/ui/BrevoDailyBonusItemComponent.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

constexpr std::int64_t HOUR = 3'600'000;
// Late in the evening, so that a claim can be followed by the next day within hours.
const std::int64_t EVENING = engine::Clock::LocalMillisOf(2026, 12, 22, 22, 30);

// The daily bonus from its shipped template on the recording SDK with a video ready, the clock
// fixed late in the evening; the profile is written to its store so that every check reads what
// was stored. Shipped table: days 1, 2, 4, 5, 6 diamonds (100, 150, 200, 250, 300), day 3 skin 7,
// day 7 skin 16.
class BrevoDailyBonusTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    engine::Clock::Fix(EVENING);
    PlayerMan::Instance()->FlushToStorage();
    sdk->SetInt("isRewardVideoReady", 1);
  }

  // Hands out the live in-memory record by reference. A change made through it reaches the store
  // only with a flush, which is why SetCounter flushes after writing.
  PlayerInfo& profile() { return PlayerMan::Instance()->player; }
  void SetCounter(std::int32_t consecutiveLoginDays) {
    profile().consecutiveLoginDays = consecutiveLoginDays;
    PlayerMan::Instance()->FlushToStorage();
  }
  // Asked afresh at each call, so after the clock is advanced it gives the new day number to
  // compare with lastClaimDailyBonusDay.
  std::int32_t Today() const { return PlayerMan::Instance()->CurrentDay(); }

  // Runs one frame before looking the dialog up by its object name. The result is null when no
  // such object exists, so callers assert on it before using it.
  BrevoDailyBonusComponent* Open() {
    BrevoDailyBonusComponent::CreateAndPop();
    Frames(1);
    engine::GameObject* go = Named("DailyRewardView");
    return go ? go->GetComponent<BrevoDailyBonusComponent>() : nullptr;
  }
  // Takes days counted from 1 while the node list counts from 0; at() throws for a day outside the
  // list instead of reading past it.
  BrevoDailyBonusItemComponent* Slot(BrevoDailyBonusComponent* dlg, int day) const {
    return dlg->dailyBonusNodes.at(static_cast<std::size_t>(day - 1))->GetComponent<BrevoDailyBonusItemComponent>();
  }
  // An empty handle counts as not shown, and so does an object that is active itself under an
  // inactive parent.
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go.Get() && go->activeInHierarchy(); }
  bool IsOpen(const std::string& name) const { return Named(name) != nullptr; }
  // Pressing flips the toggle, so the check also proves that it was off before. A failed ASSERT
  // leaves only this helper, not the calling test.
  void SwitchToggleOn() {
    Press("Toggle");
    ASSERT_TRUE(Named("Toggle")->GetComponent<engine::Toggle>()->isOn);
  }
  // Claims through the claim button; with watched set, the toggle is switched on first and the
  // video plays to its end (watched or skipped).
  void Claim(std::optional<bool> watched = std::nullopt) {
    // Tests whether a value is present, not whether it is true: a skipped video (false) still
    // needs the toggle on, and only nullopt claims without one.
    if (watched) SwitchToggleOn();
    Press(BrevoDailyBonusComponent::CLAIM_BUTTON);
    if (watched) {
      PlayVideo(*watched);
      // The video's answer comes half a second after its end, so 0.6 seconds is enough for it to
      // arrive before the caller checks anything.
      RunFor(0.6f);
    }
  }
  // Takes the reward popup that is open, checking what it shows.
  void TakeItem(const std::string& shown) {
    ASSERT_TRUE(IsOpen("GetItemView"));
    EXPECT_EQ(TextOf("ItemCount"), shown);
    Press(GetItemComponent::OK_BUTTON);
    Frames(1);
  }
  // No map, no entry and an entry of false all mean not owned. The order matters: count() has to
  // come before at(), which throws for a missing key.
  static bool Owns(const PlayerInfo& p, std::int32_t skinId) {
    return p.skinMap && p.skinMap->count(skinId) > 0 && p.skinMap->at(skinId);
  }
  DailyBonusConfig Day(ItemType type, std::int32_t count) { return DailyBonusConfig{1, type, count, 0, "", false, {}}; }
};

struct DayCase {
  const char* name;
  std::int32_t consecutiveLoginDays;
  std::int32_t dayShown;
};

// Seven days make a cycle: counter 8 is one past a full week and shows day 1, while 14 is a whole
// number of weeks and shows day 7, not day 0. Counters 0 and -3 have no place in a week and show
// day 7 as well.
TEST_F(BrevoDailyBonusTest, TheDayShownIsTheCounterInAWeekOfSevenAndEarlierDaysShowClaimed) {
  const std::vector<DayCase> cases = {
      {"first start", 1, 1}, {"day 3", 3, 3},      {"a week", 7, 7},      {"the next week", 8, 1},
      {"two weeks", 14, 7},  {"after two weeks", 15, 1}, {"zero reads as 7", 0, 7}, {"negative reads as 7", -3, 7},
  };
  const std::vector<DailyBonusConfig> table = ConfigMan::Instance()->dailyBonusList;
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BrevoDailyBonusComponent::CurrentDayOf(c.consecutiveLoginDays), c.dayShown);
    SetCounter(c.consecutiveLoginDays);
    BrevoDailyBonusComponent* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dialogs()->IsTopestDialog(dlg->gameObject()));
    EXPECT_FALSE(dlg->claimed);
    EXPECT_TRUE(dlg->btnClaim->interactable);
    EXPECT_EQ(dlg->curConfig.id, table[static_cast<std::size_t>(c.dayShown - 1)].id);
    for (int day = 1; day <= 7; ++day) {
      SCOPED_TRACE(day);
      BrevoDailyBonusItemComponent* slot = Slot(dlg, day);
      ASSERT_NE(slot, nullptr);
      // Strictly earlier, so the current slot stays open to claim: on day 3, slots 1 and 2 show
      // claimed and slots 3 to 7 do not. On day 1 no slot does.
      EXPECT_EQ(Shown(slot->spClaimed), day < c.dayShown);
      EXPECT_EQ(Shown(slot->spBlack), day < c.dayShown);
      EXPECT_EQ(slot->lblDay->text, "第" + std::to_string(day) + "天");
      EXPECT_EQ(slot->lblCount->text, "x" + std::to_string(table[static_cast<std::size_t>(day - 1)].count));
      const bool skin = table[static_cast<std::size_t>(day - 1)].type == ItemType::SKIN;
      EXPECT_FLOAT_EQ(slot->spItem->transform()->localScale().x, skin ? 0.35f : 1.0f);
      EXPECT_TRUE(slot->spItem->sprite) << "every shipped day has a picture";
    }
    const bool skinDay = table[static_cast<std::size_t>(c.dayShown - 1)].type == ItemType::SKIN;
    // The tip follows the kind of reward: a skin cannot usefully be doubled, so a skin day
    // promises more gifts and a diamond day a doubled amount.
    EXPECT_EQ(dlg->lblDoubleTips->text, skinDay ? "看视频赢取更多礼物" : "看视频奖励翻倍");
    Press(BrevoDailyBonusComponent::CLOSE_BUTTON);
    EXPECT_FALSE(IsOpen("DailyRewardView"));
    EXPECT_FALSE(IsOpen("GetItemView")) << "closing claims nothing";
    // The profile is not reset between these cases. A claim day still at 0 is what keeps the
    // following case claimable, so closing must not write one.
    EXPECT_EQ(Stored().lastClaimDailyBonusDay, 0);
    EXPECT_EQ(Stored().consecutiveLoginDays, c.consecutiveLoginDays);
  }
}

TEST_F(BrevoDailyBonusTest, ADayNumberIsClaimedOnceAndTheNextDayClaimsTheNextSlot) {
  SetCounter(14);  // day 7: skin 16
  BrevoDailyBonusComponent* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->curConfig.extra, 16);
  Claim();
  EXPECT_TRUE(IsOpen("DailyRewardView")) << "open until the reward popup closes";
  TakeItem("+1");
  EXPECT_FALSE(IsOpen("DailyRewardView"));
  PlayerInfo stored = Stored();
  EXPECT_TRUE(Owns(stored, 16));
  // Claiming a skin day also puts the skin on, besides marking it as owned.
  EXPECT_EQ(stored.currentSkinId, 16);
  EXPECT_EQ(stored.lastClaimDailyBonusDay, Today());
  EXPECT_EQ(stored.consecutiveLoginDays, 15);
  const std::int32_t diamonds = stored.diamonds;

  // The same day again: the current slot shows claimed and nothing more can be claimed, by the
  // button or by its handler.
  dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->claimed);
  EXPECT_FALSE(dlg->btnClaim->interactable);
  // The claim moved the counter from 14 to 15, so slot 1 is now the current one. It shows claimed
  // because today's claim is already recorded, although its day is not an earlier one.
  EXPECT_TRUE(Shown(Slot(dlg, 1)->spClaimed));
  Press(BrevoDailyBonusComponent::CLAIM_BUTTON);
  // Calling the handler directly goes round the disabled button, so the refusal has to come from
  // the handler itself.
  dlg->ClaimClicked();
  Frames(1);
  EXPECT_FALSE(IsOpen("GetItemView"));
  EXPECT_EQ(Stored().consecutiveLoginDays, 15);
  EXPECT_EQ(Stored().diamonds, diamonds);
  Press(BrevoDailyBonusComponent::CLOSE_BUTTON);

  // After midnight the next slot, day 1, can be claimed.
  engine::Clock::Advance(3 * HOUR);
  // 22:30 plus three hours is 01:30 of the next day, so the day number differs from the stored one
  // and the claim opens again.
  dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->claimed);
  EXPECT_TRUE(dlg->btnClaim->interactable);
  EXPECT_FALSE(Shown(Slot(dlg, 1)->spClaimed));
  Claim();
  TakeItem("+100");
  stored = Stored();
  EXPECT_EQ(stored.diamonds, diamonds + 100);
  EXPECT_EQ(stored.lastClaimDailyBonusDay, Today());
  EXPECT_EQ(stored.consecutiveLoginDays, 16);
  EXPECT_FALSE(IsOpen("DailyRewardView"));
}

struct VideoCase {
  const char* name;
  std::int32_t counter;       // which day is shown
  std::optional<bool> video;  // toggle on and the video watched or skipped; nothing: toggle off
  std::vector<std::string> popups;  // the reward popups, in order
  std::int32_t diamonds;      // gained
  std::int32_t skin;          // owned afterwards, or 0
};

// On a diamond day the video doubles the single popup, 150 to 300. On a skin day it leaves the
// skin at one and adds a second popup with 200 diamonds. A skipped video grants nothing, not even
// the plain reward.
TEST_F(BrevoDailyBonusTest, TheToggleClaimsThroughAVideoForDoubleOrTheSkinAndTwoHundredDiamonds) {
  const std::vector<VideoCase> cases = {
      {"diamond day, toggle off", 2, std::nullopt, {"+150"}, 150, 0},
      {"diamond day, video watched", 2, true, {"+300"}, 300, 0},
      {"diamond day, video skipped", 2, false, {}, 0, 0},
      {"skin day, toggle off", 3, std::nullopt, {"+1"}, 0, 7},
      {"skin day, video watched", 3, true, {"+1", "+200"}, 200, 7},
      {"skin day, video skipped", 3, false, {}, 0, 0},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMan::Instance()->player = PlayerInfo::CreateDefault();
    // Has to follow the reset of the player: its flush is what puts the default profile into the
    // store before the starting values are read.
    SetCounter(c.counter);
    ConfigMan::Instance()->Reload();
    const PlayerInfo before = Stored();
    BrevoDailyBonusComponent* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    Claim(c.video);
    for (const std::string& shown : c.popups) TakeItem(shown);
    EXPECT_FALSE(IsOpen("GetItemView"));
    const bool claimed = !c.popups.empty();
    // The dialog goes away exactly when the day was claimed; after a skipped video it stays open.
    EXPECT_EQ(IsOpen("DailyRewardView"), !claimed);
    const PlayerInfo after = Stored();
    EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds);
    EXPECT_EQ(Owns(after, 7), c.skin == 7);
    EXPECT_EQ(after.consecutiveLoginDays, c.counter + (claimed ? 1 : 0));
    EXPECT_EQ(after.lastClaimDailyBonusDay, claimed ? Today() : 0);
    if (!claimed) {
      EXPECT_FALSE(dlg->claimed);
      EXPECT_TRUE(dlg->btnClaim->interactable) << "a skipped video leaves the day to claim";
      Press(BrevoDailyBonusComponent::CLOSE_BUTTON);
    }
  }
}

TEST_F(BrevoDailyBonusTest, WithNoVideoReadyTheDoubledClaimLeavesTheDayUnclaimed) {
  sdk->SetInt("isRewardVideoReady", 0);
  SetCounter(1);
  BrevoDailyBonusComponent* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  SwitchToggleOn();
  Press(BrevoDailyBonusComponent::CLAIM_BUTTON);
  // Waits as long as for a played video, so that a reward arriving late would be noticed.
  RunFor(0.6f);
  EXPECT_FALSE(IsOpen("GetItemView"));
  EXPECT_TRUE(IsOpen("DailyRewardView"));
  EXPECT_FALSE(dlg->claimed);
  EXPECT_EQ(Stored().diamonds, 0);
  EXPECT_EQ(Stored().consecutiveLoginDays, 1);
}

struct DisplayOnlyCase {
  const char* name;
  ItemType type;
  std::optional<bool> video;
  std::string tip;
  std::string shown;        // the first reward popup
  std::int32_t diamonds;    // gained
};

TEST_F(BrevoDailyBonusTest, EggAndWallDaysGrantNothingButAWatchedEggDayGivesTwoHundredDiamonds) {
  const std::vector<DisplayOnlyCase> cases = {
      {"egg day, toggle off", ItemType::EGG_SKIN, std::nullopt, "看视频赢取更多礼物", "+1", 0},
      {"egg day, video watched", ItemType::EGG_SKIN, true, "看视频赢取更多礼物", "+1", 200},
      {"wall day, toggle off", ItemType::WALL_SKIN, std::nullopt, "看视频奖励翻倍", "+1", 0},
      {"wall day, video watched", ItemType::WALL_SKIN, true, "看视频奖励翻倍", "+2", 0},
  };
  for (const DisplayOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMan::Instance()->player = PlayerInfo::CreateDefault();
    SetCounter(1);
    // Counter 1 shows day 1, which is row 0 of the table, so replacing that row before opening
    // decides what the dialog offers.
    ConfigMan::Instance()->dailyBonusList[0] = Day(c.type, 1);
    const PlayerInfo before = Stored();
    BrevoDailyBonusComponent* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->lblDoubleTips->text, c.tip);
    EXPECT_FLOAT_EQ(Slot(dlg, 1)->spItem->transform()->localScale().x, 0.6f);
    Claim(c.video);
    TakeItem(c.shown);
    // Only the watched egg day has this second popup. The watched wall day shows its doubled count
    // in the first one, "+2", and still adds nothing to the profile.
    if (c.diamonds > 0) TakeItem("+" + std::to_string(c.diamonds));
    EXPECT_FALSE(IsOpen("GetItemView"));
    EXPECT_FALSE(IsOpen("DailyRewardView"));
    const PlayerInfo after = Stored();
    EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds);
    EXPECT_EQ(after.skinMap, before.skinMap) << "no skin of any kind is granted";
    EXPECT_EQ(after.skinTimeMap, before.skinTimeMap);
    EXPECT_EQ(after.currentSkinId, before.currentSkinId);
    EXPECT_EQ(after.consecutiveLoginDays, 2) << "the day is used up all the same";
    EXPECT_EQ(after.lastClaimDailyBonusDay, Today());
  }
}

TEST_F(BrevoDailyBonusTest, ASkinDayWhoseSkinIsOwnedShowsItsAlternative) {
  // Ownership has to be set before the dialog opens, since the replacement is already expected in
  // curConfig then. Day 3 turns from skin 7 into 300 diamonds, and from there it behaves as a
  // diamond day: the video makes it 600.
  PlayerMan::Instance()->SetClaimedSkin(7);
  SetCounter(3);
  BrevoDailyBonusComponent* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->curConfig.type, ItemType::DIAMOND);
  EXPECT_EQ(dlg->curConfig.count, 300);
  EXPECT_EQ(Slot(dlg, 3)->lblCount->text, "x300");
  EXPECT_EQ(dlg->lblDoubleTips->text, "看视频奖励翻倍");
  Claim(true);
  TakeItem("+600");
  EXPECT_EQ(Stored().diamonds, 600);
}

// Between the end of the video and its answer half a second later the claim button is still
// there: a second press, with the toggle turned off meanwhile, must not pay the day twice.
TEST_F(BrevoDailyBonusTest, APressWhileTheVideosAnswerIsOnItsWayPaysTheDayOnce) {
  SetCounter(2);
  const PlayerInfo before = Stored();
  BrevoDailyBonusComponent* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  SwitchToggleOn();
  Press(BrevoDailyBonusComponent::CLAIM_BUTTON);
  PlayVideo(true);
  // With the toggle off again, the next press would be a plain claim of 150 diamonds. If it were
  // taken as well, the gain would be 450 and the counter would stand at 4 instead of 3.
  Press("Toggle");
  Press(BrevoDailyBonusComponent::CLAIM_BUTTON);
  RunFor(0.6f);
  TakeItem("+300");
  EXPECT_FALSE(IsOpen("GetItemView")) << "a second reward popup";
  const PlayerInfo after = Stored();
  EXPECT_EQ(after.diamonds - before.diamonds, 300);
  EXPECT_EQ(after.consecutiveLoginDays, 3);
}

}  // namespace
}  // namespace brevo::test
