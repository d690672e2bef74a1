/*
 * Plays the popup schedule of PopupMan against real dialogs on a canvas: what opens after a level,
 * what opens before a run, and what the waiting flow is told. Tests raise the result count, keys,
 * level or clock, call a check, then answer the dialogs through their buttons. The completion
 * action writes into a shared list, whose content shows both the answer and that it came once.
 * Profile effects are mostly read back from the store.
 */
#include "game/rewards/PopupMan.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// In milliseconds, the unit of the clock and of the stored trial times.
constexpr std::int64_t HOUR = 3'600'000;
// Late in the evening: two hours on it is the next day.
const std::int64_t EVENING = engine::Clock::LocalMillisOf(2026, 12, 22, 22, 30);
// These name the player's answer to an offer and equal the value that the completion action then
// receives.
constexpr bool WATCHED = true;
constexpr bool CLOSED = false;

// The scheduler with the shipped dialogs over a canvas, the recording SDK with a video ready, the
// profile in a store of the test's own and the clock fixed in the evening.
class PopupManTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    engine::RegisterRenderComponents();  // the chests' animators
    engine::Clock::Fix(EVENING);
    // Writes the profile out once, so that Stored() has something to read before a test changes
    // anything.
    PlayerMan::Instance()->FlushToStorage();
    sdk->SetInt("isRewardVideoReady", 1);
  }

  PopupMan& popup() { return *PopupMan::Instance(); }
  PlayerMan& player() { return *PlayerMan::Instance(); }
  static std::string Term(const char* key) { return engine::Localization::Get().Translate(key); }

  // Level results, counted as GameMan counts them, until there are `count`.
  void ResultsUpTo(int count) {
    while (popup().resultCount < count) popup().AddResultCount();
  }
  // The last dialog in the list is the top one. An empty string means that none is open.
  std::string Top() {
    const std::vector<engine::GameObject*> open = dialogs()->dialogs();
    return open.empty() ? "" : open.back()->name();
  }
  // The video offer on top, if that is what is on top.
  GetItemComponent* Offer() {
    const std::vector<engine::GameObject*> open = dialogs()->dialogs();
    // The skin offer, the wheel offer and the notice of an expired trial all share this dialog
    // name. Tests tell them apart by rewardName.
    if (open.empty() || open.back()->name() != "BoxView") return nullptr;
    return open.back()->GetComponent<GetItemComponent>();
  }
  // A completion action that writes down what it hears.
  PopupMan::Callback Recorder() {
    // The list is a member because the action may run many frames after the call that received it.
    return [this](bool watched) { heard.push_back(watched); };
  }
  bool Pass() { return popup().TryShowPassPopup(Recorder()); }
  // A dialog takes touches from the frame after it opened.
  void PressNext(const std::string& name) {
    Frames(1);
    Press(name);
  }
  // Takes the offer on top: closes it, or plays its video to the end.
  void Answer(bool watch) {
    if (!watch) {
      PressNext(GetItemComponent::BOX_CLOSE_BUTTON);
      return;
    }
    // The extra 0.6 s covers the half second between the end of a video and its result.
    PressNext(GetItemComponent::WATCH_BUTTON);
    PlayVideo(true);
    RunFor(0.6f);
  }
  static bool Owns(const PlayerInfo& p, std::int32_t skinId) {
    // A missing map, a missing id and an entry that holds false all mean not owned.
    return p.skinMap && p.skinMap->count(skinId) > 0 && p.skinMap->at(skinId);
  }
  static bool OnTrial(const PlayerInfo& p, std::int32_t skinId) {
    // Only the presence of an entry counts, so a trial past its time is still on trial until
    // something removes it.
    return p.skinTimeMap && p.skinTimeMap->count(skinId) > 0;
  }
  // at() throws for an unknown offer, where operator[] would add one with a count of its own.
  std::int32_t Count(const char* offer) { return popup().watchAdsMap.at(offer).count; }

  std::vector<bool> heard;
};

// --- the video offers after a level ---------------------------------------------------------------

TEST_F(PopupManTest, OffersComeEveryOtherResultLeastShownFirstUntilTheyRunOutAndAgainElevenResultsLater) {
  // An attempt that is not yet due leaves lastPopCount alone, so the distance to the next one
  // keeps growing.
  ResultsUpTo(1);
  EXPECT_FALSE(Pass()) << "one result is not enough";
  EXPECT_EQ(popup().lastPopCount, 0);
  EXPECT_FALSE(dialogs()->HasDialog());

  // Each attempt two results after the last; the two offers take turns, six showings each.
  std::vector<std::string> offered;
  // Twelve rounds: at each odd result the distance to the last attempt is 1 and nothing opens, at
  // each even one it is 2 and an offer appears.
  for (int result = 2; result <= 24; result += 2) {
    SCOPED_TRACE("result " + std::to_string(result));
    if (result > 2) {
      ResultsUpTo(result - 1);
      EXPECT_FALSE(Pass()) << "one result after an attempt";
      EXPECT_FALSE(dialogs()->HasDialog());
    }
    ResultsUpTo(result);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(popup().lastPopCount, result);
    GetItemComponent* offer = Offer();
    ASSERT_NE(offer, nullptr);
    offered.push_back(offer->rewardName);
    Answer(CLOSED);
    EXPECT_FALSE(dialogs()->HasDialog());
  }
  std::vector<std::string> turns;
  // At equal counts the wheel offer, open_box, goes first. That puts it at 1 against 0, so the
  // skin offer is the less shown one and comes next, and then they are level again.
  for (int i = 0; i < 6; ++i) turns.insert(turns.end(), {"open_box", "pass_free_skin"});
  EXPECT_EQ(offered, turns);
  EXPECT_EQ(heard, std::vector<bool>(12, false)) << "each closed offer goes on once, unwatched";
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 6);
  EXPECT_EQ(Count(PopupMan::WHEEL_OFFER), 6);
  EXPECT_EQ(popup().allPopedResult, 0);

  // Both have had their six: the next attempt finds nothing and marks the cycle run out.
  ResultsUpTo(26);
  // An attempt that finds nothing still moves lastPopCount, and allPopedResult remembers the
  // result at which the offers ran out.
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(popup().lastPopCount, 26);
  EXPECT_EQ(popup().allPopedResult, 26);
  // The attempts at 28, 30 and so on to 36 find nothing either, but must not move the mark.
  // Otherwise the eleven results would start over each time and the offers would not return.
  for (int result = 27; result <= 36; ++result) {
    ResultsUpTo(result);
    EXPECT_FALSE(Pass()) << result;
  }
  EXPECT_EQ(popup().allPopedResult, 26) << "the first time they ran out";
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 6);

  // Eleven results after that a new cycle starts, and the next attempt shows an offer again.
  ResultsUpTo(37);
  // 37 - 26 = 11 starts the new cycle, although 37 - 36 = 1 is too early for an attempt. The reset
  // therefore cannot depend on an attempt being due. At 38 the distance is 2 and an offer shows.
  EXPECT_FALSE(Pass()) << "one result after the attempt at 36";
  EXPECT_EQ(popup().allPopedResult, 0);
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 0);
  EXPECT_EQ(Count(PopupMan::WHEEL_OFFER), 0);
  ResultsUpTo(38);
  ASSERT_TRUE(Pass());
  ASSERT_NE(Offer(), nullptr);
  EXPECT_EQ(heard.size(), 12u) << "nothing heard while the offer is open";
}

TEST_F(PopupManTest, WithNothingToOfferTheAttemptDeclinesAndNoActionRuns) {
  // Owning every skin leaves the skin offer nothing to give, and the wheel offer is put at its
  // limit, so neither can open.
  for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) player().SetClaimedSkin(s.id);
  popup().watchAdsMap.at(PopupMan::WHEEL_OFFER).count = Constant::MaxPopCount;
  ResultsUpTo(2);
  EXPECT_FALSE(Pass());
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(popup().lastPopCount, 2);
  EXPECT_EQ(popup().allPopedResult, 2);
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 0) << "a skin offer with no skin is not a showing";
  // A declined attempt leaves the action unused, so the caller has to act on the false it gets
  // back.
  EXPECT_TRUE(heard.empty());
}

// The parameter says whether the player watches the video.
class PopupManOfferTest : public PopupManTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupManOfferTest, TheFreeSkinOfferGivesATrialForAVideoAndGoesOnAfterTheSkinsNotice) {
  const bool watch = GetParam();
  // The draw is made once here to learn the skin, then the same seed is set again so that the
  // offer's own draw lands on it.
  engine::Engine::Get().Seed(5);
  const std::optional<SkinConfig> drawn = popup().GetRandomSkinConfig();
  ASSERT_TRUE(drawn);
  const std::int32_t id = drawn->id;
  engine::Engine::Get().Seed(5);

  ASSERT_TRUE(popup().CheckWatchAdsGetSkin(Recorder()));
  GetItemComponent* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->rewardName, "pass_free_skin");
  EXPECT_EQ(offer->itemCount->text, Term("limit_skin_title"));
  EXPECT_EQ(offer->buttonText->text, Term("free_title"));
  EXPECT_EQ(offer->itemImage->sprite, Utils::GetSpriteFrame("SkinsUI", drawn->image)) << "the drawn skin's picture";
  EXPECT_EQ(Played("open_box"), 1);
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 1);

  Answer(watch);
  if (watch) {
    ASSERT_EQ(Top(), "GetItemView") << "the skin is shown once it is given";
    EXPECT_EQ(TextOf("ItemCount"), Term("get_limit_skin"));
    EXPECT_TRUE(heard.empty()) << "the flow waits for the notice";
    const PlayerInfo stored = Stored();
    EXPECT_TRUE(Owns(stored, id));
    ASSERT_TRUE(OnTrial(stored, id));
    // The map stores the end of the trial: 22:30 plus 12 hours is 10:30 the next morning. The
    // fixed clock allows an exact comparison.
    EXPECT_EQ(stored.skinTimeMap->at(id), EVENING + 12 * HOUR);
    EXPECT_EQ(stored.currentSkinId, id);
    PressNext(GetItemComponent::OK_BUTTON);
  } else {
    const PlayerInfo stored = Stored();
    EXPECT_FALSE(Owns(stored, id));
    EXPECT_FALSE(OnTrial(stored, id));
    EXPECT_EQ(stored.currentSkinId, 1);
  }
  // One entry, whichever way the offer ended. On the watched path it arrives only after the OK
  // press.
  EXPECT_EQ(heard, std::vector<bool>{watch});
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Count(PopupMan::SKIN_OFFER), 1) << "watched or not, one showing";
}

TEST_P(PopupManOfferTest, TheWheelOfferOpensTheWheelForAVideoAndGoesOnWhenTheWheelCloses) {
  const bool watch = GetParam();
  // All the probability goes to slot 4, so the spin can end only there and the prize is known.
  for (RewardConfig& slot : ConfigMan::Instance()->wheelConfigList) slot.probability = slot.id == 4 ? 100 : 0;
  const std::int32_t before = player().GetDiamonds();

  ASSERT_TRUE(popup().CheckWatchAdsOpenBox(Recorder()));
  GetItemComponent* offer = Offer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->rewardName, "open_box");
  EXPECT_EQ(offer->itemCount->text, "");
  EXPECT_EQ(offer->buttonText->text, Term("open_title"));
  EXPECT_EQ(offer->itemImage->sprite, Utils::GetSpriteFrame("UI", "box_2"));
  EXPECT_FLOAT_EQ(offer->itemImage->transform()->localScale().x, 1.5f);
  EXPECT_EQ(Played("open_chest"), 1);
  EXPECT_EQ(Count(PopupMan::WHEEL_OFFER), 1);

  Answer(watch);
  if (watch) {
    ASSERT_EQ(Top(), "WheelView");
    EXPECT_TRUE(heard.empty()) << "the flow waits for the wheel";
    RunFor(6.0f, DT);  // the spin, and the prize a second after it
    ASSERT_EQ(Top(), "GetItemView");
    PressNext(GetItemComponent::OK_BUTTON);
    RunFor(0.5f, DT);
    EXPECT_EQ(player().GetDiamonds(), before + 300) << "slot 4 of the shipped wheel";
  } else {
    // A closed offer must not open the wheel.
    EXPECT_EQ(Named("WheelView"), nullptr);
  }
  EXPECT_EQ(heard, std::vector<bool>{watch});
  EXPECT_FALSE(dialogs()->HasDialog());
}

INSTANTIATE_TEST_SUITE_P(Answers, PopupManOfferTest, ::testing::Values(WATCHED, CLOSED),
                         [](const auto& info) { return std::string(info.param ? "Watched" : "Closed"); });

// --- the key chest room ---------------------------------------------------------------------------

struct BoxCase {
  const char* name;
  std::int32_t keys;
  const char* top;  // what a due attempt opens
  // Entering the room empties the stored keys and does not subtract three: 3 and 5 both end at 0,
  // while 2 are too few and stay.
  std::int32_t keysAfter;
};

// gtest finds this through the type's namespace and prints the case's name in place of its raw
// bytes.
inline void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class PopupManBoxTest : public PopupManTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PopupManBoxTest, ThreeStoredKeysOpenTheChestRoomBeforeAnyOfferAndAreSpentOnIt) {
  const BoxCase& c = GetParam();
  player().SetCurrentKeyCount(c.keys);
  // Makes a video offer due as well, so the test shows which of the two goes first.
  ResultsUpTo(2);
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Top(), c.top);
  EXPECT_EQ(player().player.currentKeyCount, c.keysAfter);
  EXPECT_EQ(Stored().currentKeyCount, c.keysAfter);
  if (std::string(c.top) != "ChestRoom") return;
  // The chest room leaves lastPopCount at 0, so the two results still count and the attempt after
  // closing it gets an offer straight away.
  EXPECT_EQ(popup().lastPopCount, 0) << "no video offer was tried";
  EXPECT_EQ(GameMan::Instance()->currentKeyCount, BrevoBoxComponent::KEY_COUNT) << "the room's own keys";
  EXPECT_TRUE(heard.empty());
  PressNext(BrevoBoxComponent::CLOSE_BUTTON);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_FALSE(dialogs()->HasDialog());
  // Spent: the next level's check does not open it again.
  ASSERT_TRUE(Pass());
  EXPECT_EQ(Top(), "BoxView");
}

INSTANTIATE_TEST_SUITE_P(Keys, PopupManBoxTest,
                         ::testing::Values(BoxCase{"TwoKeys", 2, "BoxView", 2}, BoxCase{"ThreeKeys", 3, "ChestRoom", 0},
                                           BoxCase{"FiveKeys", 5, "ChestRoom", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- before a run ---------------------------------------------------------------------------------

TEST_F(PopupManTest, TheDailyBonusOpensPastLevelTwoUntilItIsClaimedOncePerDay) {
  struct LevelCase {
    std::int32_t level;
    bool opens;
  };
  for (const LevelCase c : std::vector<LevelCase>{{1, false}, {2, false}, {3, true}, {12, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    player().ForceSetLevel(c.level);
    EXPECT_EQ(popup().CheckDailyBonus(), c.opens);
    EXPECT_EQ(Top(), c.opens ? "DailyRewardView" : "");
    // Nothing has been claimed at this point, so closing leaves the bonus due for the next level
    // in the list.
    dialogs()->CloseAll();
  }

  player().ForceSetLevel(3);
  // Closed without a claim: it is still due.
  ASSERT_TRUE(popup().CheckDailyBonus());
  PressNext(BrevoDailyBonusComponent::CLOSE_BUTTON);
  ASSERT_TRUE(popup().CheckDailyBonus());
  PressNext(BrevoDailyBonusComponent::CLAIM_BUTTON);
  ASSERT_EQ(Top(), "GetItemView");
  PressNext(GetItemComponent::OK_BUTTON);
  Frames(1);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Stored().lastClaimDailyBonusDay, player().CurrentDay());
  EXPECT_FALSE(popup().CheckDailyBonus()) << "claimed today";
  EXPECT_FALSE(dialogs()->HasDialog());
  // 22:30 plus two hours is 00:30. The bonus goes by calendar day, so it is due again long before
  // 24 hours have passed.
  engine::Clock::Advance(2 * HOUR);  // past midnight
  EXPECT_TRUE(popup().CheckDailyBonus());
  EXPECT_EQ(Top(), "DailyRewardView");
}

TEST_F(PopupManTest, EveryExpiredTrialGetsItsOwnNoticeAndTheDailyBonusWaits) {
  // Level 3 makes the daily bonus due, so only the expired trials can be what holds it back.
  player().ForceSetLevel(3);
  for (std::int32_t id : {4, 9}) {
    player().SetSkinTime(id);
    player().SetClaimedSkin(id);
  }
  player().SetCurrentSkinId(9);
  // Thirteen hours outlast the 12-hour trials of skins 4 and 9. Skin 12 starts its trial after the
  // jump and must stay untouched to the end.
  engine::Clock::Advance(13 * HOUR);
  player().SetSkinTime(12);  // a trial of today, still running
  player().SetClaimedSkin(12);

  popup().CheckAutoPopup();
  const std::vector<engine::GameObject*> open = dialogs()->dialogs();
  ASSERT_EQ(open.size(), 2u) << "two notices, no daily bonus";
  for (engine::GameObject* notice : open) {
    GetItemComponent* offer = notice->GetComponent<GetItemComponent>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->rewardName, "expire_skin");
    EXPECT_EQ(offer->itemCount->text, Term("skin_expire_tips"));
    EXPECT_EQ(offer->buttonText->text, Term("forever_title"));
  }
  // The list runs from the oldest dialog to the newest, so skin 4 lies under skin 9 and is
  // answered second.
  EXPECT_EQ(open[0]->GetComponent<GetItemComponent>()->itemImage->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_4"));
  EXPECT_EQ(open[1]->GetComponent<GetItemComponent>()->itemImage->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_9"));
  EXPECT_EQ(Played("open_box"), 2);

  // The top one, skin 9's, closed: the trial ends and the default skin is back.
  Answer(CLOSED);
  PlayerInfo stored = Stored();
  // Closing takes away the skin and its trial entry. Skin 9 was also the selected one, so the
  // selection falls back to skin 1.
  EXPECT_FALSE(Owns(stored, 9));
  EXPECT_FALSE(OnTrial(stored, 9));
  EXPECT_EQ(stored.currentSkinId, 1);
  // Skin 4's, watched: kept for good.
  Answer(WATCHED);
  EXPECT_FALSE(dialogs()->HasDialog());
  stored = Stored();
  EXPECT_TRUE(Owns(stored, 4));
  // The skin becomes permanent by losing its trial entry while staying owned. It is not selected
  // by this, so skin 1 remains current.
  EXPECT_FALSE(OnTrial(stored, 4));
  EXPECT_EQ(stored.currentSkinId, 1);
  EXPECT_TRUE(Owns(stored, 12));
  EXPECT_TRUE(OnTrial(stored, 12));

  // Nothing expired left: now the daily bonus is what comes before the run.
  EXPECT_FALSE(popup().CheckExpiredSkin());
  popup().CheckAutoPopup();
  EXPECT_EQ(Top(), "DailyRewardView");
}

TEST_F(PopupManTest, TheRandomSkinIsNeverRewardOnlyOwnedOrOnTrialAndEveryOtherComesUp) {
  player().SetClaimedSkin(2);
  player().SetClaimedSkin(3);
  // On trial but not claimed, which shows that a trial entry alone keeps a skin out of the draw.
  player().SetSkinTime(5);
  std::set<std::int32_t> allowed;
  for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) {
    if (s.type != SkinRewardType::Reward && s.id > 3 && s.id != 5) allowed.insert(s.id);
  }
  // Guards the test itself: with only a few candidates the comparison of the two sets would prove
  // little.
  ASSERT_GE(allowed.size(), 10u);
  std::set<std::int32_t> seen;
  // With 20 candidates drawn evenly, the chance that a given one is missing after 400 draws is
  // 0.95 to the power of 400, about one in a billion.
  for (int i = 0; i < 400; ++i) {
    const std::optional<SkinConfig> skin = popup().GetRandomSkinConfig();
    ASSERT_TRUE(skin);
    EXPECT_TRUE(allowed.count(skin->id)) << skin->id;
    seen.insert(skin->id);
  }
  EXPECT_EQ(seen, allowed);

  // With the last candidates claimed there is no skin to draw, and the offer declines without
  // opening a dialog.
  for (std::int32_t id : allowed) player().SetClaimedSkin(id);
  EXPECT_FALSE(popup().GetRandomSkinConfig());
  EXPECT_FALSE(popup().CheckWatchAdsGetSkin(Recorder()));
  EXPECT_FALSE(dialogs()->HasDialog());
}

}  // namespace
}  // namespace brevo::test
