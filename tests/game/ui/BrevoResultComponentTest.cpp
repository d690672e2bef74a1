/*
 * Drives the result view that follows a level, from the pop through its buttons to the next scene,
 * and checks the texts, the diamonds, the stored player data and the order of events. The fixture
 * pops a win or a failure with a recording callback, presses buttons by name and steps frames,
 * since claims, videos and scene loads finish over later frames. Parameterized suites cover the
 * tables of outcomes, rewards, progress values, levels and buttons. A scene load destroys the
 * canvas, so the lookups start from a handle that notices this, and tests that go on afterwards
 * must make a new canvas.
 */
#include "game/ui/BrevoResultComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoDialogs.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/EffectMan.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace brevo::test {
namespace {

using R = BrevoResultComponent;
// The argument of PlayVideo, and the video outcome in the failure button table: whether the player
// saw the reward video to its end.
constexpr bool WATCHED = true;
constexpr bool SKIPPED = false;

// Adds to the dialog fixture lookups below the result view, a count of the diamonds in the air,
// and a record of the close callback and the credit events. The lookups return null or a marker
// value instead of crashing, so a test can also ask about a view that is gone.
class BrevoResultTest : public DialogTest {
 protected:
  // The base runs first because the lines after it use its sdk and canvas. A reward video is ready
  // unless a test says otherwise, and level 4 is the level that the failure table compares with.
  void SetUp() override {
    DialogTest::SetUp();
    sdk->SetInt("isRewardVideoReady", 1);
    PlayerMan::Instance()->ForceSetLevel(4);
    liveCanvas = canvas;
  }

  // The view under the canvas; nothing once a scene load has taken the canvas along.
  engine::GameObject* View() const {
    // Tested on each call, because a button press may have loaded a scene since the last one;
    // going through a destroyed canvas would crash the test instead of failing it.
    if (!liveCanvas) return nullptr;
    engine::Transform* t = liveCanvas->transform()->Find("ResultView");
    return t ? t->gameObject() : nullptr;
  }
  R* Result() const {
    engine::GameObject* view = View();
    return view ? view->GetComponent<R>() : nullptr;
  }
  // The path is relative to the result view, so a label of the same name in another dialog is not
  // picked up.
  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* view = View();
    engine::Transform* t = view ? view->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  std::string TextAt(const std::string& path) const {
    engine::GameObject* go = Find(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Returns -1 when the mask is missing, a value outside the 0 to 1 range of a fill amount, so it
  // cannot pass for a real one.
  float MaskFill() const {
    engine::GameObject* go = Find("Panel/SuccessView/Skin/Picture/Mask");
    engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount : -1.0f;
  }
  // Flying diamonds still under the canvas.
  int DiamondsInFlight() const {
    int n = 0;
    if (!liveCanvas) return n;
    engine::Transform* t = liveCanvas->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      engine::GameObject* go = t->GetChild(i)->gameObject();
      // A diamond that has landed can still be a child of the canvas until its destruction is
      // carried out; the check on isBeingDestroyed keeps it out of the count.
      n += go->name() == "DiamondView" && !go->isBeingDestroyed() ? 1 : 0;
    }
    return n;
  }
  // A win popped with a close callback that counts its calls and keeps the last argument.
  void PopWin(std::int32_t level, std::int32_t gold, float multi) {
    R::CreateAndPop(true, level, gold, multi, Recorder());
    ASSERT_NE(Result(), nullptr);
  }
  void PopFailure(std::int32_t level) {
    R::CreateAndPop(false, level, 0, 0.0f, Recorder());
    ASSERT_NE(Result(), nullptr);
  }
  // The callback looks for the view at the moment it is called, so closedFirst tells whether the
  // dialog was already gone by then. It captures the fixture, which therefore has to outlive the
  // view.
  R::CloseAction Recorder() {
    return [this](bool revived) {
      ++closes;
      lastRevived = revived;
      closedFirst = View() == nullptr;
    };
  }
  // Runs frames until no diamond flies any more; false when they never land.
  bool UntilLanded(int maxFrames = 600) {
    // The count is taken before each step, so with nothing in flight it returns true at once
    // without running a frame. A test that must prove there was a flight checks DiamondsInFlight
    // first.
    for (int i = 0; i < maxFrames; ++i) {
      if (DiamondsInFlight() == 0) return true;
      Frames(1);
    }
    return false;
  }
  // Listens to "UpdateDiamonds": how many diamonds were still in flight when each change came.
  void WatchCredits() {
    // The count is sampled inside the event, not after the frame, and each event adds one entry,
    // so the size of the vector is also the number of credits since the listener was added.
    TTEventDispatcher::Instance()->AddEventListener(
        Constant::UpdateDiamonds, TTListenerSelector([this](const TTEvent&) { inFlightAtCredit.push_back(DiamondsInFlight()); }));
  }

  // A handle instead of a plain pointer: it tests false once a scene load has destroyed the
  // canvas, which is what View and DiamondsInFlight rely on.
  engine::Handle<engine::Canvas> liveCanvas;
  int closes = 0;
  bool lastRevived = false;
  bool closedFirst = false;
  std::vector<int> inFlightAtCredit;
};

// --- what the view shows ----------------------------------------------------------------------

struct LookCase {
  const char* name;
  const char* language;
  bool success;
  const char* levelText;
  const char* title;
  std::vector<std::pair<const char*, const char*>> captions;  // label path -> text
  std::vector<const char*> shownButtons;
  std::vector<const char*> hiddenButtons;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of a dump
// of the struct's bytes.
inline void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface, not TestWithParam, which would bring in that base a second time.
class ResultLookTest : public BrevoResultTest, public ::testing::WithParamInterface<LookCase> {};

// Everything up to the run of frames is read straight after the pop, so the texts, the overlay and
// the scale must be right before a single frame has passed.
TEST_P(ResultLookTest, TheResultPopsOverTheBlueOverlayWithTheTextsAndButtonsOfItsOutcome) {
  const LookCase& c = GetParam();
  engine::Localization::Get().SetLanguage(c.language);
  // Both outcomes pass level 3 and 25 fruit; a failure passes a multiplier of 0, which is why the
  // expected log line ends in "multi:0" there and in "multi:2" for a win.
  R::CreateAndPop(c.success, 3, 25, c.success ? 2.0f : 0.0f, Recorder());

  EXPECT_TRUE(engine::Log::Captured(std::string("BrevoResultComponent result success:") +
                                    (c.success ? "true" : "false") + " level:3 fruit:25 multi:" +
                                    (c.success ? "2" : "0")));
  engine::GameObject* view = View();
  ASSERT_NE(view, nullptr) << "the template is attached under the canvas";
  EXPECT_TRUE(dialogs()->IsTopestDialog(view));
  ASSERT_NE(dialogs()->overLay(), nullptr);
  EXPECT_EQ(dialogs()->overLay()->GetComponent<engine::Image>()->color, DialogManager::layerBlueColor);
  EXPECT_EQ(view->transform()->localScale(), glm::vec3(1.0f)) << "no opening bounce";
  // The whole list is compared, so a second event or a different one fails too. The spelling is
  // the one the dialog code sends.
  EXPECT_EQ(events, (std::vector<std::string>{"DialogPoped"}));

  EXPECT_EQ(TextAt("Panel/Banner/Level"), c.levelText);
  EXPECT_EQ(TextAt("Panel/Title"), c.title);
  for (const auto& [path, text] : c.captions) EXPECT_EQ(TextAt(path), text) << path;
  for (const char* name : c.shownButtons) {
    ASSERT_NE(Named(name), nullptr) << name;
    EXPECT_TRUE(Named(name)->activeInHierarchy()) << name;
    EXPECT_NE(Named(name)->GetComponent<engine::Button>(), nullptr) << name;
  }
  // A hidden button must exist and be inactive. Without the null check a button that was renamed
  // in the template could not be told from a hidden one.
  for (const char* name : c.hiddenButtons) {
    ASSERT_NE(Named(name), nullptr) << name;
    EXPECT_FALSE(Named(name)->activeInHierarchy()) << name;
  }
  const auto played = EffectsPlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "level_failed"), c.success ? 0 : 1);

  // With no press, nothing may happen by itself: no scene load, no closing and no callback.
  Frames(120);
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene")) << "the view waits for a button";
  EXPECT_TRUE(dialogs()->HasDialog());
  EXPECT_EQ(closes, 0);
}

// Each outcome shows one of these two lists and hides the other, so the cases below pass them in
// swapped order.
const std::vector<const char*> WIN_BUTTONS = {R::CLAIM_BUTTON, R::WATCH_CLAIM_BUTTON};
const std::vector<const char*> FAIL_BUTTONS = {R::RESTART_BUTTON, R::SKIP_BUTTON, R::REVIVE_BUTTON, R::CLOSE_BUTTON};

// The last argument makes the test names from the case names. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultLookTest,
    ::testing::Values(
        LookCase{"WinChinese", "Chinese", true, "第3关", "过关！",
                 {{"Panel/SuccessView/Reward/Count", "25"},
                  {"Panel/SuccessView/Reward/Multi", "X2"},
                  {"Panel/SuccessView/btnClaim/Label", "领取"},
                  {"Panel/SuccessView/btnWatchClaim/Label", "看视频领取2-5倍"},
                  {"Panel/SuccessView/Skin/Progress", "0%"}},
                 WIN_BUTTONS, FAIL_BUTTONS},
        LookCase{"WinEnglish", "English", true, "Level 3", "Level complete!",
                 {{"Panel/SuccessView/Reward/Count", "25"},
                  {"Panel/SuccessView/Reward/Multi", "X2"},
                  {"Panel/SuccessView/btnClaim/Label", "Claim"},
                  {"Panel/SuccessView/btnWatchClaim/Label", "Watch & claim x2-x5"}},
                 WIN_BUTTONS, FAIL_BUTTONS},
        LookCase{"FailureChinese", "Chinese", false, "第3关", "挑战失败", {}, FAIL_BUTTONS, WIN_BUTTONS},
        LookCase{"FailureEnglish", "English", false, "Level 3", "Level failed", {}, FAIL_BUTTONS, WIN_BUTTONS}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The label shows gold as it was passed in, while awardCount is gold times multi with the fraction
// dropped: 25 fruit at 1.5 shows "25" and gives 37, not 37.5 or 38.
struct RewardCase {
  const char* name;
  std::int32_t gold;
  float multi;
  const char* rewardShown;
  const char* multiShown;
  std::int32_t awardCount;  // what a plain claim gives
};

inline void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class ResultRewardTest : public BrevoResultTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ResultRewardTest, TheLabelShowsTheRewardBeforeTheMultiplierAndAPlainClaimGivesItTimesTheMultiplier) {
  const RewardCase& c = GetParam();
  PopWin(7, c.gold, c.multi);
  EXPECT_EQ(TextAt("Panel/SuccessView/Reward/Count"), c.rewardShown);
  EXPECT_EQ(TextAt("Panel/SuccessView/Reward/Multi"), c.multiShown);
  // The product is already worked out when the view opens, and baseReward keeps the amount before
  // the multiplier.
  EXPECT_EQ(Result()->awardCount, c.awardCount);
  EXPECT_EQ(Result()->baseReward, c.gold);
  // Read after the pop and before the press, so the difference at the end comes from the claim
  // alone.
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Press(R::CLAIM_BUTTON);
  ASSERT_TRUE(UntilLanded());
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + c.awardCount);
}

// The zero case matters for the flow as well as the sum: a claim worth nothing must still come to
// an end, with the balance unchanged.
INSTANTIATE_TEST_SUITE_P(Rewards, ResultRewardTest,
                         ::testing::Values(RewardCase{"Double", 25, 2.0f, "25", "X2", 50},
                                           RewardCase{"OneAndAHalfTruncates", 25, 1.5f, "25", "X1.5", 37},
                                           RewardCase{"Single", 9, 1.0f, "9", "X1", 9},
                                           RewardCase{"NoFruit", 0, 3.0f, "0", "X3", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the skin progress ------------------------------------------------------------------------

struct ProgressCase {
  const char* name;
  float stored;
  const char* shownFirst;
  const char* shownLast;
  // The stored value plus 0.4, at most 1: 0.0 becomes 0.4, while 0.8 would reach 1.2 and is held
  // at 1.0.
  float storedAfter;
};

inline void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ResultProgressTest : public BrevoResultTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ResultProgressTest, AWinAddsFortyPercentStoredAtOnceAndAnimatesTheMaskAndNumberFromTheOldValue) {
  const ProgressCase& c = GetParam();
  // Set before the pop, because opening a won result reads the old progress and stores the new one
  // at once.
  PlayerMan::Instance()->SetSkinPercent(c.stored);
  PopWin(7, 10, 1.0f);
  const std::int32_t skinId = PlayerMan::Instance()->player.waitSkinId;
  ASSERT_GT(skinId, 0) << "a skin is being earned";
  EXPECT_FLOAT_EQ(Stored().skinPercent, c.storedAfter) << "stored before any claim";
  EXPECT_EQ(Stored().waitSkinId, skinId);
  EXPECT_EQ(TextAt("Panel/SuccessView/Skin/Progress"), c.shownFirst);
  // The mask covers what is still to be earned, so its fill is one minus the progress: at 0.8 it
  // starts at 0.2 and ends at 0.
  EXPECT_NEAR(MaskFill(), 1.0f - c.stored, 1e-5f);
  const engine::SpritePtr picture = Utils::GetSpriteFrame("SkinsUI", ConfigMan::Instance()->GetSkinConfig(skinId).image);
  ASSERT_NE(picture, nullptr);
  for (const char* path : {"Panel/SuccessView/Skin/Picture/skin1", "Panel/SuccessView/Skin/Picture/skin2"}) {
    EXPECT_EQ(Find(path)->GetComponent<engine::Image>()->sprite, picture) << path;
  }

  RunFor(0.4f);
  // A sample in the middle of the animation. From 0.0 to 0.4 the fill goes from 1.0 to 0.6, so it
  // must now lie between 0.61 and 0.99. A full progress has nowhere to go, so that case skips the
  // check.
  if (c.storedAfter > c.stored) {
    EXPECT_GT(MaskFill(), 1.0f - c.storedAfter + 0.01f) << "still on its way";
    EXPECT_LT(MaskFill(), 1.0f - c.stored - 0.01f) << "under way";
  }
  // By 0.9 seconds in all, the number and the mask must have reached their final values.
  RunFor(0.5f);
  EXPECT_EQ(TextAt("Panel/SuccessView/Skin/Progress"), c.shownLast);
  EXPECT_NEAR(MaskFill(), 1.0f - c.storedAfter, 1e-5f);
  EXPECT_TRUE(Named("Skin")->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Progress, ResultProgressTest,
                         ::testing::Values(ProgressCase{"FromNothing", 0.0f, "0%", "40%", 0.4f},
                                           ProgressCase{"EightyReachesFull", 0.8f, "80%", "100%", 1.0f},
                                           ProgressCase{"FullStaysFull", 1.0f, "100%", "100%", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoResultTest, WithEverySkinOwnedTheProgressIsHiddenAndNothingIsStored) {
  // Claiming each configured skin leaves none to earn. The win must then leave the progress at 0
  // instead of adding 40 percent, and hide only the skin part, not the reward beside it.
  for (const SkinConfig& skin : ConfigMan::Instance()->skinConfigs) PlayerMan::Instance()->SetClaimedSkin(skin.id);
  PlayerMan::Instance()->SetSkinPercent(0.0f);
  PlayerMan::Instance()->SetWaitSkinId(0);
  PopWin(7, 10, 1.0f);
  EXPECT_FALSE(Find("Panel/SuccessView/Skin")->activeSelf());
  EXPECT_TRUE(Find("Panel/SuccessView/Reward")->activeInHierarchy());
  EXPECT_FLOAT_EQ(Stored().skinPercent, 0.0f);
  EXPECT_EQ(Stored().waitSkinId, 0);
}

// --- the claims -------------------------------------------------------------------------------

TEST_F(BrevoResultTest, APlainClaimCreditsAtTheFirstDiamondsArrivalAndGoesOnOneSecondAfterTheLast) {
  PopWin(7, 25, 2.0f);
  // Listening starts after the pop, so the entries come from the claim only.
  WatchCredits();
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Press(R::CLAIM_BUTTON);
  EXPECT_TRUE(Result()->isClaiming);
  const auto pressed = EffectsPlayed();
  EXPECT_NE(std::find(pressed.begin(), pressed.end(), "button"), pressed.end());
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before) << "nothing before a diamond arrives";
  EXPECT_GT(DiamondsInFlight(), 0) << "the diamonds are on their way";

  // Diamonds in flight after each frame, and the frame of the credit.
  std::vector<int> flying;
  // An index into flying: the frame in which the credit event was first seen. It stays empty if no
  // credit comes, which the assertion after the loop catches.
  std::optional<std::size_t> creditFrame;
  for (int i = 0; i < 600 && DiamondsInFlight() > 0; ++i) {
    Frames(1);
    flying.push_back(DiamondsInFlight());
    if (!creditFrame && !inFlightAtCredit.empty()) creditFrame = flying.size() - 1;
  }
  ASSERT_EQ(DiamondsInFlight(), 0) << "every diamond lands";
  ASSERT_TRUE(creditFrame);
  ASSERT_EQ(inFlightAtCredit.size(), 1u) << "credited once";
  // The peak equals the full number of diamonds, so at the end of some frame all of them were in
  // the air together.
  EXPECT_EQ(*std::max_element(flying.begin(), flying.end()), R::FLYING_DIAMONDS);
  // Before the credit the count may only rise, as diamonds are launched. A drop would mean that
  // one landed without the balance changing.
  EXPECT_TRUE(std::is_sorted(flying.begin(), flying.begin() + static_cast<std::ptrdiff_t>(*creditFrame)))
      << "no diamond landed before the credit";
  // The event comes while the arriving diamond still counts as flying, and the end of that frame
  // no longer counts it, so the second number must be smaller.
  EXPECT_LT(flying[*creditFrame], inFlightAtCredit[0]) << "the first one lands with the credit";
  EXPECT_GT(flying[*creditFrame], 0) << "the others are still flying then";
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 50);
  // The balance in memory and the one in the store must agree, so the reward is saved and not just
  // shown.
  EXPECT_EQ(Stored().diamonds, before + 50);
  const auto played = EffectsPlayed();
  EXPECT_NE(std::find(played.begin(), played.end(), "add_diamonds"), played.end());

  // The two runs bracket the delay: nothing at 0.9 seconds after the last landing, the next scene
  // by 1.1.
  RunFor(0.9f);
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene")) << "one second after the last arrival";
  EXPECT_TRUE(dialogs()->HasDialog());
  RunFor(0.2f);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(closedFirst) << "the dialog is closed before its creator hears back";
  EXPECT_FALSE(lastRevived);
  EXPECT_EQ(Count("DialogClosed"), 1);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 50) << "once";
}

TEST_F(BrevoResultTest, AWatchedVideoClaimPaysTheSlotsMultiplierTimesTheRewardAndGoesStraightOn) {
  // Level 10 with full progress: neither the skin unlock nor the chest room follows this claim.
  PlayerMan::Instance()->SetSkinPercent(1.0f);
  PopWin(10, 25, 2.0f);
  const std::int32_t waiting = PlayerMan::Instance()->player.waitSkinId;
  // Seeding, drawing once and seeding again with the same number predicts the multiplier that the
  // slot will roll. This holds only while the claim makes that draw from the same point of the
  // random sequence, so a new random call ahead of it would break the test.
  engine::Engine::Get().Seed(11);
  const std::int32_t multi = GameMan::Instance()->GetPassWinMulti();
  engine::Engine::Get().Seed(11);
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();

  Press(R::WATCH_CLAIM_BUTTON);
  EXPECT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  PlayVideo(WATCHED);
  RunFor(0.6f);
  ASSERT_NE(Named("SlotView"), nullptr) << "the slot roll shows the multiplier";
  // Steps until the slot view has closed itself, with a limit so that a stuck view fails the next
  // assertion instead of hanging.
  for (int i = 0; i < 600 && Named("SlotView") != nullptr; ++i) Frames(1);
  ASSERT_EQ(Named("SlotView"), nullptr);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
  const auto played = EffectsPlayed();
  EXPECT_NE(std::find(played.begin(), played.end(), "scroll"), played.end());

  ASSERT_TRUE(UntilLanded());
  // The slot's multiplier comes on top of the level's own: 25 times 2 is 50, so a roll of 3 would
  // pay 150.
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + multi * 50);
  RunFor(1.1f);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(engine::Log::Captured("not built yet")) << "straight on: no unlock, no chest room";
  EXPECT_FLOAT_EQ(Stored().skinPercent, 1.0f) << "kept for a later plain claim";
  EXPECT_EQ(Stored().waitSkinId, waiting);
}

struct UnwatchedCase {
  const char* name;
  bool ready;
};

inline void PrintTo(const UnwatchedCase& c, std::ostream* os) { *os << c.name; }

// Covers the two ways a video claim can come to nothing: the player leaves the video early, or the
// SDK has none ready.
class ResultUnwatchedClaimTest : public BrevoResultTest, public ::testing::WithParamInterface<UnwatchedCase> {};

TEST_P(ResultUnwatchedClaimTest, WithoutAWatchedVideoTheClaimsCanBePressedAgain) {
  sdk->SetInt("isRewardVideoReady", GetParam().ready ? 1 : 0);
  PopWin(7, 25, 2.0f);
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Press(R::WATCH_CLAIM_BUTTON);
  // With no video ready there is nothing to play back, so the result is reported only in the other
  // case.
  if (GetParam().ready) PlayVideo(SKIPPED);
  RunFor(0.6f);
  // The flag has to be down again, or the plain claim pressed next would be ignored like a press
  // during a flight.
  EXPECT_FALSE(Result()->isClaiming);
  EXPECT_EQ(Named("SlotView"), nullptr);
  EXPECT_EQ(DiamondsInFlight(), 0);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
  EXPECT_TRUE(dialogs()->HasDialog());

  Press(R::CLAIM_BUTTON);
  ASSERT_TRUE(UntilLanded());
  // The failed video attempt costs nothing: the plain claim still pays the full 25 times 2.
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 50);
  RunFor(1.1f);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

INSTANTIATE_TEST_SUITE_P(Videos, ResultUnwatchedClaimTest,
                         ::testing::Values(UnwatchedCase{"Skipped", true}, UnwatchedCase{"NoneReady", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoResultTest, PressesDuringTheFlightDoNothing) {
  PopWin(7, 25, 2.0f);
  WatchCredits();
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  // Taken before the first press, so exactly one more entry afterwards proves that the later
  // presses started no burst.
  const std::size_t bursts = EffectMan::Instance()->coinTemplates.size();  // one more with every burst
  Press(R::CLAIM_BUTTON);
  ASSERT_GT(DiamondsInFlight(), 0);
  Press(R::CLAIM_BUTTON);
  Press(R::WATCH_CLAIM_BUTTON);
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty()) << "no video during the flight";
  EXPECT_EQ(EffectMan::Instance()->coinTemplates.size(), bursts + 1) << "no second burst";
  EXPECT_EQ(EffectMan::Instance()->coinTemplates.back(), "Brevo/Prefabs/DiamondView");
  ASSERT_TRUE(UntilLanded());
  RunFor(1.1f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 50);
  EXPECT_EQ(inFlightAtCredit.size(), 1u);
  EXPECT_EQ(closes, 1);
}

// --- after a plain claim: the skin unlock and the chest room ------------------------------------

struct AfterClaimCase {
  const char* name;
  // The room is due after levels 5, 10 and 15 but not 11, and not when hasPassed is set.
  std::int32_t level;
  float stored;
  bool hasPassed;
  bool chestRoomDue;
  bool unlockDue;
};

inline void PrintTo(const AfterClaimCase& c, std::ostream* os) { *os << c.name; }

class ResultAfterClaimTest : public BrevoResultTest, public ::testing::WithParamInterface<AfterClaimCase> {};

TEST_P(ResultAfterClaimTest, APlainClaimOffersAFullSkinThenTheChestRoomThenTheNextLevel) {
  const AfterClaimCase& c = GetParam();
  PlayerMan::Instance()->SetSkinPercent(c.stored);
  PopWin(c.level, 10, 1.0f);
  // Changed after the pop and before the press, so the claim has to go by the field's value at
  // that time, not by one remembered from the opening.
  Result()->hasPassed = c.hasPassed;
  const std::int32_t waiting = PlayerMan::Instance()->player.waitSkinId;
  Press(R::CLAIM_BUTTON);
  ASSERT_TRUE(UntilLanded());
  // The single dialog is the result itself; the skin offer and the chest room have to wait for the
  // landing and the second after it.
  EXPECT_EQ(dialogs()->dialogs().size(), 1u) << "nothing else opens before the flight ends";
  RunFor(1.1f);
  if (c.unlockDue) {
    // The waiting skin is offered over the result; letting it go starts the progress again.
    ASSERT_NE(Named("SkinUnlock"), nullptr);
    EXPECT_TRUE(dialogs()->IsTopestDialog(Named("SkinUnlock")));
    EXPECT_FALSE(SceneLoaded("Brevo_GameScene"));
    Press("btnNoThanks");
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(Stored().skinPercent, 0.0f);
    EXPECT_EQ(Stored().waitSkinId, 0);
  } else {
    // Without an offer the progress from this win is kept: 0.0 plus 0.4 stays at 0.4 for the same
    // waiting skin.
    EXPECT_FLOAT_EQ(Stored().skinPercent, std::min(c.stored + 0.4f, 1.0f));
    EXPECT_EQ(Stored().waitSkinId, waiting);
  }
  // When both are due, as at level 15 with 0.8 stored, this point is reached only after the offer
  // was declined, which checks that the room follows the skin and does not open beside it.
  if (c.chestRoomDue) {
    // The room comes next, over the result; leaving it goes on to the next level.
    ASSERT_NE(Named("ChestRoom"), nullptr);
    EXPECT_TRUE(dialogs()->IsTopestDialog(Named("ChestRoom")));
    EXPECT_FALSE(SceneLoaded("Brevo_GameScene"));
    Press("btnChestClose");
    RunFor(0.1f);
  } else {
    EXPECT_EQ(Named("ChestRoom"), nullptr);
  }
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(closes, 1);
}

// A stored 0.8 reaches the full 1.0 with this win and brings the skin offer, while 0.0 reaches
// just 0.4. The last case combines that with a fifth level.
INSTANTIATE_TEST_SUITE_P(
    Levels, ResultAfterClaimTest,
    ::testing::Values(AfterClaimCase{"Level10", 10, 0.0f, false, true, false},
                      AfterClaimCase{"Level11", 11, 0.0f, false, false, false},
                      AfterClaimCase{"Level5", 5, 0.0f, false, true, false},
                      AfterClaimCase{"Level10Passed", 10, 0.0f, true, false, false},
                      AfterClaimCase{"FullProgressLevel11", 11, 0.8f, false, false, true},
                      AfterClaimCase{"FullProgressLevel15", 15, 0.8f, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the failure buttons ----------------------------------------------------------------------

struct FailButtonCase {
  const char* name;
  const char* button;
  std::optional<bool> video;  // watched or skipped; none when the button asks for no video
  // Whether the opener's callback is called. A watched skip loads the scene without calling it, so
  // this is kept apart from sceneLoaded.
  bool closes;
  bool revived;
  bool sceneLoaded;
  std::int32_t levelAfter;  // the stored level, 4 before
};

inline void PrintTo(const FailButtonCase& c, std::ostream* os) { *os << c.name; }

class ResultFailButtonTest : public BrevoResultTest, public ::testing::WithParamInterface<FailButtonCase> {};

TEST_P(ResultFailButtonTest, EachFailureButtonDoesItsOwnThing) {
  const FailButtonCase& c = GetParam();
  AdsManager::Instance()->Init(0);
  // An interstitial is ready in each case, so its absence after the other buttons is down to the
  // button and not to a lack of ads.
  sdk->SetInt("isInterstitialAdReady", 1);
  PopFailure(4);
  Press(c.button);
  if (c.video) {
    EXPECT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
    PlayVideo(*c.video);
  } else {
    EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
  }
  RunFor(0.6f);
  EXPECT_EQ(closes, c.closes ? 1 : 0);
  if (c.closes) {
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(lastRevived, c.revived);
  }
  // The view is left only if the button neither closed it nor loaded a scene, as after a video
  // that was not watched to its end.
  EXPECT_EQ(View() != nullptr, !c.closes && !c.sceneLoaded);
  EXPECT_EQ(SceneLoaded("Brevo_GameScene"), c.sceneLoaded);
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), c.levelAfter);
  EXPECT_EQ(Stored().level, c.levelAfter);
  const bool restart = std::string(c.button) == R::RESTART_BUTTON;
  // Only restart shows an interstitial; close loads the same scene without one.
  EXPECT_EQ(engine::Log::Captured("AdsManager showInterstitial place:Pass"), restart);
  // The name must match the SDK call letter for letter, as it is spelled here.
  EXPECT_EQ(sdk->CallsTo("showInterstitalAd").size(), restart ? 1u : 0u);
}

// Only a watched skip moves the stored level, from 4 to 5. Only a watched revive reports true to
// the opener, and it leaves the scene as it is so that play can go on.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultFailButtonTest,
    ::testing::Values(FailButtonCase{"Restart", R::RESTART_BUTTON, std::nullopt, true, false, true, 4},
                      FailButtonCase{"SkipWatched", R::SKIP_BUTTON, WATCHED, false, false, true, 5},
                      FailButtonCase{"SkipSkipped", R::SKIP_BUTTON, SKIPPED, false, false, false, 4},
                      FailButtonCase{"ReviveWatched", R::REVIVE_BUTTON, WATCHED, true, true, false, 4},
                      FailButtonCase{"ReviveSkipped", R::REVIVE_BUTTON, SKIPPED, false, false, false, 4},
                      // Closing also loads the game scene again: nothing else is left to press.
                      FailButtonCase{"Close", R::CLOSE_BUTTON, std::nullopt, true, false, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A watched revive video must lead somewhere: the button shows only when the opener passed a close
// action, which is what hears the revive.
TEST_F(BrevoResultTest, ReviveIsOfferedOnlyToAnOpenerThatCanTakeIt) {
  for (const bool withAction : {false, true}) {
    R::CreateAndPop(false, 4, 0, 0.0f, withAction ? R::CloseAction([](bool) {}) : R::CloseAction());
    ASSERT_NE(Named(R::REVIVE_BUTTON), nullptr);
    EXPECT_EQ(Named(R::REVIVE_BUTTON)->activeSelf(), withAction) << withAction;
    EXPECT_TRUE(Named(R::RESTART_BUTTON)->activeInHierarchy());
    // The view of this round is closed and a frame is run before the next pop, so that Named finds
    // the new view's buttons.
    dialogs()->CloseAll();
    Frames(1);
  }
}

TEST_F(BrevoResultTest, EveryButtonPlaysTheButtonSoundFirst) {
  const std::pair<bool, const char*> buttons[] = {{true, R::CLAIM_BUTTON},   {true, R::WATCH_CLAIM_BUTTON},
                                                  {false, R::SKIP_BUTTON},   {false, R::REVIVE_BUTTON},
                                                  {false, R::CLOSE_BUTTON},  {false, R::RESTART_BUTTON}};
  {
    for (const auto& [success, name] : buttons) {
      // Emptied in each round, so a sound left from the previous button cannot satisfy the check.
      AudioPlayer::Instance()->effects.clear();
      // The revive button shows only to an opener that takes the revive.
      const bool revive = std::string(name) == R::REVIVE_BUTTON;
      R::CreateAndPop(success, 3, 10, 1.0f, revive ? R::CloseAction([](bool) {}) : R::CloseAction());
      // Clicked in code and read at once: a scene load at the frame's end takes the sounds along.
      Named(name)->GetComponent<engine::Button>()->Click();
      const auto played = EffectsPlayed();
      EXPECT_NE(std::find(played.begin(), played.end(), "button"), played.end()) << name;
      dialogs()->CloseAll();
      Frames(1);
      // Close and restart load the game scene, which takes the canvas along.
      if (engine::GameObject::Find("Canvas") == nullptr) {
        // The next round needs a canvas to attach its view to, so a new one is made if the old one
        // went with the scene.
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
      }
    }
  }
}

// --- the bot, the bindings and the edges --------------------------------------------------------

TEST_F(BrevoResultTest, TheBotPressesThePlainClaimAfterAWinAndRestartAfterAFailureNeverAVideo) {
  sdk->SetInt("isRewardVideoReady", 1);
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success ? "won" : "lost");
    // A new capture for each outcome keeps the press count below to this round.
    engine::Log::StartCapture();
    R::CreateAndPop(success, 3, 10, 1.0f, nullptr);
    R* result = Result();
    ASSERT_NE(result, nullptr);
    AutoDialogs bot;
    EXPECT_TRUE(bot.Update());
    if (success) {
      EXPECT_TRUE(result->isClaiming) << "the plain claim is on its way";
      // While the diamonds fly nothing more is pressed, even by a bot with no press to wait out.
      AutoDialogs again;
      // A new bot has no waiting time from an earlier press, so only the claim under way can hold
      // it back. It still returns true, since a dialog is open.
      EXPECT_TRUE(again.Update());
    }
    const std::string log = engine::Log::StopCapture();
    const std::string pressed = std::string("AutoPlayer: pressing ") + (success ? R::CLAIM_BUTTON : R::RESTART_BUTTON);
    EXPECT_NE(log.find(pressed + " on ResultView"), std::string::npos) << log;
    // The first and the last occurrence are at the same place, so the text appears exactly once.
    EXPECT_EQ(log.find("AutoPlayer: pressing"), log.rfind("AutoPlayer: pressing")) << "one press only\n" << log;
    // Either way the view goes and the game scene is loaded, which takes the canvas along.
    RunFor(4.0f);
    EXPECT_EQ(View(), nullptr);
    if (engine::GameObject::Find("Canvas") == nullptr) {
      canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
      // The handle still refers to the destroyed canvas, so without this the second round would
      // find no result view.
      liveCanvas = canvas;
    }
  }
  // Checked after both rounds, with a video ready the whole time, so the bot could have asked for
  // one and did not.
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
}

// The view's template refers to the component and its click handlers by these strings, so renaming
// a method without its registration would leave a button without effect.
TEST_F(BrevoResultTest, TheButtonsAreBoundToTheViewByName) {
  EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("BrevoResultComponent"));
  for (const char* handler : {"ClaimClicked", "WatchAdsClaimClicked", "RestartClicked", "SkipClicked",
                              "ReviveClicked", "CloseClicked"}) {
    EXPECT_TRUE(engine::ButtonHandlers::Has(std::string("BrevoResultComponent.") + handler)) << handler;
  }
}

TEST_F(BrevoResultTest, AResultOverAnotherDialogClosesOnlyItself) {
  engine::GameObject* other = MakeDialog("Other");
  dialogs()->Popup(other, DialogManager::Params{});
  R::CreateAndPop(false, 1, 5, 0.0f, nullptr);
  // The overlay sits directly below the topmost dialog, so it dims the other dialog as well. Once
  // the result closes, it moves below the one that is left.
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"Other", "OverLay", "ResultView"}));
  EXPECT_EQ(dialogs()->overLay()->GetComponent<engine::Image>()->color, DialogManager::layerBlueColor);
  // Clicked in code, so that the frame's end (the scene load) has not come yet.
  Named(R::RESTART_BUTTON)->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(dialogs()->IsTopestDialog(other));
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Other"}));
}

TEST_F(BrevoResultTest, PastTheLastLevelTheClaimLeadsToTheAllCompletedNotice) {
  // One past the last configured level, so the claim has no next level to lead to.
  PlayerMan::Instance()->ForceSetLevel(ConfigMan::Instance()->GetMaxLevel() + 1);
  PopWin(ConfigMan::Instance()->GetMaxLevel() + 1, 5, 1.0f);  // not a fifth level: no chest room
  Press(R::CLAIM_BUTTON);
  ASSERT_TRUE(UntilLanded());
  RunFor(1.1f);
  EXPECT_TRUE(engine::Log::Captured("NoticeComponent info:"));
  // The last child of the canvas is drawn on top, so the notice lies over whatever else is still
  // open.
  EXPECT_EQ(CanvasChildren().back(), "NoticeView");
  EXPECT_FALSE(SceneLoaded("Brevo_GameScene"));
  Frames(1);
  // Pressing OK takes over the part that the claim otherwise has: it ends the dialogs and loads
  // the game scene.
  Press(NoticeComponent::OK_BUTTON);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

TEST_F(BrevoResultTest, TheStoreReviewCheckRunsOneSecondAfterTheViewOpensOnOddWinsOnly) {
  // Pairs of a win count and the number of review calls expected. The count's parity also picks
  // the outcome popped: 1 and 3 open a win, 2 opens a failure.
  const std::pair<std::int32_t, std::size_t> cases[] = {{1, 1u}, {2, 0u}, {3, 1u}};
  for (const auto& [wins, reviews] : cases) {
    GameMan::Instance()->successCount = wins;
    // Cleared for each case, so that the expected number is that of this view alone.
    sdk->ClearCalls();
    R::CreateAndPop(wins % 2 == 1, 7, 10, 1.0f, nullptr);
    RunFor(0.9f);
    EXPECT_TRUE(sdk->CallsTo("launchAppReview").empty()) << wins;
    RunFor(0.2f);
    EXPECT_EQ(sdk->CallsTo("launchAppReview").size(), reviews) << wins;
    // No button is pressed here, so the view is closed by hand before the next one opens on the
    // same canvas.
    dialogs()->Close(View());
  }
}

TEST_F(BrevoResultTest, WithoutItsTemplateTheResultIsLoggedAndTheGameGoesOn) {
  // The prefix is the first part of the template's path, so the lookup goes to
  // "Nowhere/Prefabs/ResultView" and finds nothing.
  AppState::Instance()->GamePrefix = "Nowhere/";
  bool called = false;
  R::CreateAndPop(false, 2, 0, 0.0f, [&](bool revived) {
    called = true;
    EXPECT_FALSE(revived);
  });
  EXPECT_TRUE(engine::Log::Captured("BrevoResultComponent result success:false level:2 fruit:0 multi:0"));
  EXPECT_TRUE(engine::Log::Captured("error: BrevoResultComponent no result view in Nowhere/Prefabs/ResultView"));
  // No frame has run yet, so the callback was called within CreateAndPop itself. The opener hears
  // "not revived" instead of waiting for a view that never came.
  EXPECT_TRUE(called);
  EXPECT_FALSE(dialogs()->HasDialog());
  // The scene load takes effect at the end of a frame, so one has to pass before it can be seen.
  Frames(1);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
}

// A plain TEST is enough, as MultiText is a static function that needs no view or canvas.
TEST(BrevoResultMultiText, TheMultiplierShowsInItsShortestDecimalForm) {
  // Whole numbers lose the decimal point, but 10 must keep its own zero, so the text cannot be
  // made by simply cutting zeros from the end.
  const std::pair<float, const char*> cases[] = {{2.0f, "X2"}, {1.5f, "X1.5"}, {0.0f, "X0"}, {10.0f, "X10"},
                                                 {2.25f, "X2.25"}};
  for (const auto& [multi, text] : cases) EXPECT_EQ(R::MultiText(multi), text) << multi;
}

}  // namespace
}  // namespace brevo::test
