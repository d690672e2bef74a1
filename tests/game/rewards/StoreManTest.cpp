/*
 * Exercises the rewarded-video gate and the claim paths beside it, from a request through the ads
 * manager and the SDK to the stored profile. A video test asks the store for a video, plays it
 * watched or skipped, then runs frames until the delayed result reaches an action, a multiplier
 * roll or a diamond popup. The checks look at callback results, tracked events, open dialogs and
 * the profile as written to storage. The store and the player data are singletons, so many checks
 * compare with a reading taken earlier in the same test. Claim tests need no video and go straight
 * to the grant.
 */
#include "game/rewards/StoreMan.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Image.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

// 12 * 3,600,000 ms = 43,200,000 ms; added to START_MILLIS it gives the expected end of a skin
// trial.
constexpr std::int64_t TWELVE_HOURS = 12 * 3'600'000;
constexpr bool WATCHED = true;
constexpr bool SKIPPED = false;

// The gate on the recording SDK with a video ready, the profile on a store file of the test's own,
// and a "Canvas" for the dialogs it opens.
class StoreManTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    PlayerMan::Instance()->FlushToStorage();  // so that every check can read a stored profile
    store = StoreMan::Instance();
    store->Init();
    // With 0 here the gate would answer false at once and no video would start; tests of that path
    // set it back to 0 themselves.
    sdk->SetInt("isRewardVideoReady", 1);
  }

  // Records the results an action receives.
  std::function<void(bool)> Recorder() {
    // Appending instead of setting a flag makes a second delivery visible. The lambda holds this,
    // so it must not be called after the fixture is gone.
    return [this](bool watched) { results.push_back(watched); };
  }
  // Just before and just after the 0.5 s from the video's end.
  void JustBeforeTheResult() { Frames(28); }
  // Meant to follow JustBeforeTheResult: 28 frames stay short of the delay, 28 + 3 = 31 frames
  // have passed it.
  void PastTheResult() { Frames(3); }

  // A watched video is tracked twice, first with the scene prefix and then without it. The pair is
  // compared as a vector, so this order counts.
  std::vector<std::string> WatchEvents(const std::string& name) const {
    const std::string params = R"({"name":")" + name + R"(","game":")" + AppState::Instance()->CurrentGameName + R"("})";
    return {AppState::Instance()->ScenePrefix + "WatchRVSource " + params, "WatchRVSource " + params};
  }
  // Keeps the order of sending and drops unrelated events, so that other tracking during a test
  // cannot disturb the comparison.
  std::vector<std::string> TrackedWatchEvents() const {
    std::vector<std::string> out;
    for (const std::string& e : TrackedEvents()) {
      if (e.find("WatchRVSource") != std::string::npos) out.push_back(e);
    }
    return out;
  }

  StoreMan* store = nullptr;
  std::vector<bool> results;
};

// The desktop adverts with random readiness, through the gate, the ads manager and the SDK: however
// the draws fall, every request ends in exactly one result, watched or not, and none is left
// waiting for an answer that never comes.
TEST_F(StoreManTest, WithRandomDesktopAdvertsEveryRequestEndsInExactlyOneResult) {
  constexpr int REQUESTS = 6;
  int watched = 0;
  int refused = 0;
  // 40 seeds with 6 requests each give 240 requests; the seed in the failure message is enough to
  // replay a bad draw.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    DesktopSdkSettings settings;
    settings.ads = AdReadiness::Random;
    settings.adSeed = seed;
    settings.adSeconds = 0.1f;
    settings.adReloadSeconds = 0.2f;
    AndroidUtils::SetSdk(std::make_unique<DesktopSdk>(settings));
    // SetSdk has replaced the object this pointer referred to, so from here on the test must not
    // use fixture helpers that go through sdk.
    sdk = nullptr;  // the recording SDK is gone
    // One list per request, so that a late answer to an earlier request is counted against its own
    // slot and not the current one. It is declared outside the request loop because the callbacks
    // refer to it.
    std::vector<std::vector<bool>> heard(REQUESTS);
    for (int k = 0; k < REQUESTS; ++k) {
      store->CheckAndShowRewardVideo("revive", [&heard, k](bool w) { heard[k].push_back(w); });
      // Stops at the first answer or after 120 frames, so a request that hears nothing fails the
      // size check below instead of hanging the test.
      for (int i = 0; i < 120 && heard[k].empty(); ++i) Frames(1);
      Frames(60);  // long enough for anything late to arrive
      // An assertion and not an expectation, because the tally below reads element 0 and needs it
      // to exist.
      ASSERT_EQ(heard[k].size(), 1u) << "seed " << seed << ", request " << k;
      EXPECT_FALSE(store->HasPendingAction());
      // The conditional picks one of the two counters, and the increment applies to that one.
      ++(heard[k][0] ? watched : refused);
    }
  }
  // Both outcomes must have come up at least once; otherwise the loop would have shown only one
  // side of the random readiness.
  EXPECT_GT(watched, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(StoreManTest, WithNoVideoReadyTheActionHearsFalseAtOnceAndTheNameIsStillKept) {
  // No frame runs between the request and the checks, so the false has to be delivered inside the
  // call itself, without the half-second delay.
  sdk->SetInt("isRewardVideoReady", 0);
  store->CheckAndShowRewardVideo("revive", Recorder());
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(store->GetRewardVideoName(), "revive");
  EXPECT_FALSE(store->HasPendingAction());
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());

  // With no video ready and no action given, the request must cope with the empty function; the
  // name still changes from revive to skin_store.
  store->CheckAndShowRewardVideo("skin_store");  // no action: nothing to tell
  EXPECT_EQ(store->GetRewardVideoName(), "skin_store");
}

// --- a video with a result action ------------------------------------------------------------------

struct VideoCase {
  const char* name;
  bool watched;
};

inline void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class StoreManVideoTest : public StoreManTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(StoreManVideoTest, TheActionHearsTheResultHalfASecondAfterTheVideoCloses) {
  const VideoCase& c = GetParam();
  // Read from storage, not memory, so the later comparison also proves that the new count was
  // saved.
  const std::int32_t countBefore = Stored().rewardedAdCount;
  store->CheckAndShowRewardVideo("multi_claim", Recorder());
  using K = SdkCall::Kind;
  // The argument is the name of the store's own game object. Comparing the whole list also proves
  // that one request shows one video.
  EXPECT_EQ(sdk->CallsTo("showRewardVideoAd"),
            (std::vector<SdkCall>{{K::Void, "showRewardVideoAd", {store->gameObject()->name()}}}));

  PlayVideo(c.watched);
  EXPECT_TRUE(engine::Log::Captured("OnShowVideoAdBegin"));
  EXPECT_TRUE(engine::Log::Captured(c.watched ? "OnRewardedVideoFinished:True" : "OnRewardedVideoFinished:False"));
  EXPECT_TRUE(engine::Log::Captured("OnShowVideoAdEnd"));
  // The outcome is known as soon as the video has closed, while the action and the tracking still
  // wait for the delay.
  EXPECT_EQ(store->IsRewarded(), c.watched);
  JustBeforeTheResult();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(TrackedWatchEvents().empty());

  PastTheResult();
  EXPECT_EQ(results, std::vector<bool>{c.watched});
  EXPECT_FALSE(store->HasPendingAction());
  // A skipped video leaves no watch event and does not raise the stored count, although its action
  // still hears false.
  EXPECT_EQ(TrackedWatchEvents(), c.watched ? WatchEvents("multi_claim") : std::vector<std::string>{});
  EXPECT_EQ(Stored().rewardedAdCount, countBefore + (c.watched ? 1 : 0));
  Frames(60);
  EXPECT_EQ(results.size(), 1u);  // delivered once
}

INSTANTIATE_TEST_SUITE_P(Videos, StoreManVideoTest,
                         ::testing::Values(VideoCase{"watched", WATCHED}, VideoCase{"skipped", SKIPPED}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is one pending action and one name, and a later request replaces both. The first caller
// hears nothing, and the events carry skip, not revive.
TEST_F(StoreManTest, ASecondRequestWhileAVideoRunsTakesOverItsResult) {
  std::vector<bool> first;
  store->CheckAndShowRewardVideo("revive", [&](bool w) { first.push_back(w); });
  store->CheckAndShowRewardVideo("skip", Recorder());
  PlayVideo(WATCHED);
  RunFor(0.6f);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(TrackedWatchEvents(), WatchEvents("skip"));
}

TEST_F(StoreManTest, InitAgainKeepsOneListener) {
  // SetUp has already called Init. A second registration would show up as two results or a stored
  // count of 2 for a single video.
  store->Init();
  store->CheckAndShowRewardVideo("upgrade", Recorder());
  PlayVideo(WATCHED);
  RunFor(0.6f);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(Stored().rewardedAdCount, 1);
}

// --- a video without a result action (the skin store's diamond button) ----------------------------

TEST_F(StoreManTest, AWatchedVideoWithoutActionShowsTheDiamondsAndPaysThemWhenTheDialogCloses) {
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  store->CheckAndShowRewardVideo("skin_store");
  PlayVideo(WATCHED);
  RunFor(0.6f);
  EXPECT_EQ(TrackedWatchEvents(), WatchEvents("skin_store"));
  // Without an action the store opens the reward popup itself. The assertion guards the lookups
  // inside the popup that follow.
  ASSERT_NE(Named("GetItemView"), nullptr) << "the reward popup shows what the video earned";
  EXPECT_EQ(TextOf("ItemCount"), "+500");
  EXPECT_EQ(Named("ItemImage")->GetComponent<engine::Image>()->sprite, Utils::GetSpriteFrame("UI", "diamond_2"));
  // Time alone must not pay: a full second with the popup open leaves the balance as it was.
  RunFor(1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before) << "paid when the dialog closes, not before";

  Press(GetItemComponent::OK_BUTTON);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500);
  // The stored balance has to match too, so the payment is saved when the button is pressed,
  // without an explicit flush by the test.
  EXPECT_EQ(Stored().diamonds, before + 500);
  EXPECT_TRUE(engine::Log::Captured("reason:reward_video_skin_store"));
  RunFor(1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500) << "once";

  store->CheckAndShowRewardVideo("skin_store");
  PlayVideo(SKIPPED);
  RunFor(0.6f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500);  // skipped: nothing
  // No popup either, so the skipped run cannot pay later through a dialog left open.
  EXPECT_FALSE(dialogs()->HasDialog());
}

// --- the random multiplier and the random diamonds ------------------------------------------------

TEST_F(StoreManTest, TheRandomMultiplierIsDrawnFirstThenRolledAfterAWatchedVideo) {
  // The same seed draws the same multiplier as the game's own draw would.
  engine::Engine::Get().Seed(11);
  const std::int32_t expected = GameMan::Instance()->GetPassWinMulti();
  engine::Engine::Get().Seed(11);
  std::vector<std::int32_t> multis;
  store->CheckAndGetRandomMulti("multi_claim", [&](std::int32_t m) { multis.push_back(m); });
  EXPECT_EQ(store->GetRewardVideoName(), "multi_claim");
  PlayVideo(WATCHED);
  RunFor(0.6f);
  ASSERT_NE(Named("SlotView"), nullptr);
  // The value is already drawn, but the caller must not hear it while the roll is on screen.
  EXPECT_TRUE(multis.empty());
  // 0.6 + 2.9 = 3.5 s after the video the roll has settled and is still open; 1.2 s later it has
  // closed and the caller has its number.
  RunFor(2.9f);
  EXPECT_EQ(TextOf("Multi"), "X" + std::to_string(expected)) << "the roll settles on the drawn value";
  RunFor(1.2f);
  EXPECT_EQ(Named("SlotView"), nullptr);
  EXPECT_EQ(multis, std::vector<std::int32_t>{expected});
  EXPECT_GE(expected, 2);
}

// The two ways to end without a watched video, which the random rewards must answer alike.
struct UnwatchedCase {
  const char* name;
  bool ready;  // a video was ready but skipped, or none was ready
};

inline void PrintTo(const UnwatchedCase& c, std::ostream* os) { *os << c.name; }

class StoreManUnwatchedTest : public StoreManTest, public ::testing::WithParamInterface<UnwatchedCase> {};

TEST_P(StoreManUnwatchedTest, WithoutAWatchedVideoTheRandomRewardsAnswerEmptyAndShowNoRoll) {
  sdk->SetInt("isRewardVideoReady", GetParam().ready ? 1 : 0);
  std::vector<std::int32_t> multis;
  int diamondCallbacks = 0;
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  store->CheckAndGetRandomMulti("multi_claim", [&](std::int32_t m) { multis.push_back(m); });
  // Playing a video makes sense only if the gate has started one; in the other case the answer has
  // come already.
  if (GetParam().ready) PlayVideo(SKIPPED);
  RunFor(0.6f);
  store->CheckAndGetRandomDiamonds("wheel_video", [&] { ++diamondCallbacks; });
  if (GetParam().ready) PlayVideo(SKIPPED);
  RunFor(0.6f);
  // A multiplier of 0 is the empty answer, below the smallest drawn value of 2, so callers can
  // tell it from a win.
  EXPECT_EQ(multis, std::vector<std::int32_t>{0});
  EXPECT_EQ(diamondCallbacks, 1);
  EXPECT_EQ(Named("SlotView"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
}

INSTANTIATE_TEST_SUITE_P(Videos, StoreManUnwatchedTest,
                         ::testing::Values(UnwatchedCase{"Skipped", true}, UnwatchedCase{"NoneReady", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreManTest, RandomDiamondsRollThenShowTheAmountAndPayItWhenThePopupCloses) {
  engine::Engine::Get().Seed(5);
  const std::int32_t expected = GameMan::Instance()->GetDiamondsMulti();
  // Same rewind as for the multiplier: the store's draw must repeat the one just made by
  // GetDiamondsMulti.
  engine::Engine::Get().Seed(5);
  int callbacks = 0;
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  store->CheckAndGetRandomDiamonds("wheel_video", [&] { ++callbacks; });
  PlayVideo(WATCHED);
  RunFor(0.6f);
  ASSERT_NE(Named("SlotView"), nullptr);
  // Long enough for the roll to settle and close by itself, after which the popup with the drawn
  // amount takes its place.
  RunFor(4.0f);
  EXPECT_EQ(Named("SlotView"), nullptr);
  ASSERT_NE(Named("GetItemView"), nullptr);
  EXPECT_EQ(TextOf("ItemCount"), "+" + std::to_string(expected));
  // The amount is only on display here; pressing the button is what pays it.
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
  Press(GetItemComponent::OK_BUTTON);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + expected);
  EXPECT_TRUE(engine::Log::Captured("reason:reward_video_wheel_video"));
  EXPECT_EQ(callbacks, 0) << "the callback is only for the unwatched path";
}

// --- claims ------------------------------------------------------------------------------------------

SkinConfig Skin(std::int32_t id) {
  SkinConfig skin;
  skin.id = id;
  return skin;
}

// One claim and the change it must make to the stored profile.
struct ClaimCase {
  const char* name;
  std::function<void(StoreMan&, const std::function<void()>&)> claim;
  std::int32_t diamonds;      // added
  std::int32_t skinId;        // owned and in use afterwards; 0 for none
  bool trial;                 // a twelve-hour trial of that skin
  // Chest claims take no callback, so their rows expect none.
  bool callsBack;
};

// The defaults describe an item without a skin; trial matters only in rows that also pass a skin.
ItemConfig Item(ItemType type, std::int32_t count, std::optional<SkinConfig> skin = {}, bool trial = false) {
  ItemConfig item;
  item.type = type;
  item.count = count;
  item.skinConfig = std::move(skin);
  item.experienceSkin = trial;
  return item;
}

BoxConfig Box(ItemType type, std::int32_t count, std::optional<SkinConfig> skin = {}) {
  BoxConfig box;
  box.type = type;
  box.count = count;
  box.skinConfig = std::move(skin);
  box.experienceSkin = true;  // never applied to a chest
  return box;
}

// The item is captured by value because the returned function runs after the argument is gone. The
// flag goes on as the third argument of ClaimItemReward: 40 diamonds with false add 40, with true
// 80.
std::function<void(StoreMan&, const std::function<void()>&)> ClaimItem(ItemConfig item, bool d) {
  return [item, d](StoreMan& s, const std::function<void()>& cb) { s.ClaimItemReward(item, "daily_bonus", d, cb); };
}

std::function<void(StoreMan&, const std::function<void()>&)> ClaimBox(BoxConfig box) {
  return [box](StoreMan& s, const std::function<void()>&) { s.ClaimBoxReward(box); };
}

TEST_F(StoreManTest, ClaimsGrantTheirItemTypeOnly) {
  // The cases share one profile and run in order, so each skin row uses an id of its own. With id
  // 5 in both, the trial entry of the first row would still be there for the doubled row, which
  // expects none.
  const std::vector<ClaimCase> cases = {
      {"trial skin item", ClaimItem(Item(ItemType::SKIN, 1, Skin(5), true), false), 0, 5, true, true},
      {"trial skin item doubled", ClaimItem(Item(ItemType::SKIN, 1, Skin(6), true), true), 0, 6, false, true},
      {"diamond item", ClaimItem(Item(ItemType::DIAMOND, 40), false), 40, 0, false, true},
      {"diamond item doubled", ClaimItem(Item(ItemType::DIAMOND, 40), true), 80, 0, false, true},
      {"coin item", ClaimItem(Item(ItemType::COINS, 40), false), 0, 0, false, true},
      {"diamond chest", ClaimBox(Box(ItemType::DIAMOND, 30)), 30, 0, false, false},
      {"skin chest", ClaimBox(Box(ItemType::SKIN, 1, Skin(7))), 0, 7, false, false},
      {"coin chest", ClaimBox(Box(ItemType::COINS, 30)), 0, 0, false, false},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->ClearCalls();
    // Read afresh for each case, since earlier rows have already changed diamonds and the current
    // skin.
    const PlayerInfo before = Stored();
    int calls = 0;
    c.claim(*store, [&] { ++calls; });

    const PlayerInfo after = Stored();
    EXPECT_EQ(calls, c.callsBack ? 1 : 0);
    EXPECT_EQ(after.diamonds, before.diamonds + c.diamonds);
    if (c.skinId != 0) {
      ASSERT_TRUE(after.skinMap && after.skinMap->count(c.skinId) > 0);
      EXPECT_TRUE(after.skinMap->at(c.skinId));
      EXPECT_EQ(after.currentSkinId, c.skinId);
      // The map is optional, so it is tested before the lookup; a missing map counts as no trial.
      const bool hasTrial = after.skinTimeMap && after.skinTimeMap->count(c.skinId) > 0;
      EXPECT_EQ(hasTrial, c.trial);
      if (hasTrial) {
        EXPECT_EQ(after.skinTimeMap->at(c.skinId), START_MILLIS + TWELVE_HOURS);
      }
      const std::string event =
          AppState::Instance()->ScenePrefix + "ClaimSkin " + R"({"skinId":")" + std::to_string(c.skinId) + R"("})";
      EXPECT_EQ(TrackedEvents().back(), event);
    } else {
      // A claim without a skin must leave the selection, the owned skins and the trial times
      // exactly as they were.
      EXPECT_EQ(after.currentSkinId, before.currentSkinId);
      EXPECT_EQ(after.skinMap, before.skinMap);
      EXPECT_EQ(after.skinTimeMap, before.skinTimeMap);
    }
  }
}

TEST_F(StoreManTest, ADailyBonusTrialSkinThroughTheItemDialogIsOwnedSelectedAndATwelveHourTrial) {
  // Lets the reward dialog and the double dialog go through the same checks, with a skin id each
  // so that the second pass does not start with the skin owned.
  struct PopupCase {
    const char* name;
    std::function<void(StoreMan&, const ItemConfig&, std::function<void()>)> popup;
    std::int32_t skinId;
  };
  const std::vector<PopupCase> cases = {
      {"reward", [](StoreMan& s, const ItemConfig& i, std::function<void()> cb) {
         s.PopupRewardItemDlg(i, "daily_bonus_tips", std::move(cb));
       }, 9},
      {"double", [](StoreMan& s, const ItemConfig& i, std::function<void()> cb) {
         s.PopupDoubleItemDlg(i, "daily_bonus_tips", std::move(cb));
       }, 10},
  };
  for (const PopupCase& c : cases) {
    const std::int32_t skinId = c.skinId;
    SCOPED_TRACE(c.name);
    ItemConfig item = Item(ItemType::SKIN, 1, Skin(skinId), true);
    item.image = "skin_" + std::to_string(skinId);
    int calls = 0;
    c.popup(*store, item, [&] { ++calls; });
    ASSERT_NE(Named("GetItemView"), nullptr);
    EXPECT_EQ(TextOf("ItemCount"), "+1");
    EXPECT_EQ(Named("ItemImage")->GetComponent<engine::Image>()->sprite,
              Utils::GetSpriteFrame("SkinsUI", item.image));
    EXPECT_FALSE(PlayerMan::Instance()->HasSkin(skinId)) << "claimed when the dialog closes";
    Frames(1);
    // Closing without the OK button still has to grant the skin. For the double dialog this is the
    // undoubled result, so the trial stays.
    Press(GetItemComponent::CLOSE_BUTTON);  // whatever the dialog's result

    const PlayerInfo after = Stored();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(after.skinMap && after.skinMap->count(skinId) > 0);
    EXPECT_TRUE(after.skinMap->at(skinId));
    EXPECT_EQ(after.currentSkinId, skinId);
    ASSERT_TRUE(after.skinTimeMap && after.skinTimeMap->count(skinId) > 0);
    EXPECT_EQ(after.skinTimeMap->at(skinId), START_MILLIS + TWELVE_HOURS);
  }
}

TEST_F(StoreManTest, ADiamondItemThroughTheItemDialogPaysItsCountWithTheRewardName) {
  ItemConfig item = Item(ItemType::DIAMOND, 30);
  item.image = "icon_coin";
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  // No callback is given here, so closing the dialog must work without one. The name wheel ends up
  // as the reason logged with the payment.
  store->PopupRewardItemDlg(item, "wheel");
  EXPECT_EQ(TextOf("ItemCount"), "+30");
  Frames(1);
  Press(GetItemComponent::OK_BUTTON);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 30);
  EXPECT_TRUE(engine::Log::Captured("reason:wheel"));
}

}  // namespace
}  // namespace brevo::test
