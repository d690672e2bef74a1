#include "game/ui/BrevoBoxComponent.hpp"

#include "engine/render/Animator.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/ui/BrevoBoxItemComponent.hpp"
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

constexpr int CHESTS = BrevoBoxComponent::COL_COUNT * BrevoBoxComponent::ROW_COUNT;

// The room, with the render components the game registers too, on the recording SDK with a video ready and the profile written to its store, so that
// every check can read what was stored.
class BrevoBoxTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    engine::RegisterRenderComponents();  // the chest's animator
    PlayerMan::Instance()->FlushToStorage();
    sdk->SetInt("isRewardVideoReady", 1);
  }

  BrevoBoxComponent* Open(BrevoBoxComponent::CloseAction action = nullptr) {
    BrevoBoxComponent::CreateAndPop(std::move(action));
    Frames(1);
    engine::GameObject* go = Named("ChestRoom");
    return go ? go->GetComponent<BrevoBoxComponent>() : nullptr;
  }
  BrevoBoxItemComponent* Chest(BrevoBoxComponent* room, int i) const {
    return room->cells.at(static_cast<std::size_t>(i)).Get();
  }
  glm::vec2 ScreenCentre(engine::GameObject* go) const {
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  // A finger on chest i.
  void TapChest(BrevoBoxComponent* room, int i) { Tap(ScreenCentre(Chest(room, i)->ndBox.Get())); }
  // Watches the key video to its end.
  void BuyKeys(bool watched) {
    Press(BrevoBoxComponent::WATCH_BUTTON);
    PlayVideo(watched);
    RunFor(0.6f);
  }
  bool Shown(const engine::Handle<engine::GameObject>& go) const { return go.Get() && go->activeInHierarchy(); }
  static bool Owns(const PlayerInfo& p, std::int32_t skinId) {
    return p.skinMap && p.skinMap->count(skinId) > 0 && p.skinMap->at(skinId);
  }
  void OwnEverySkin() {
    for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) PlayerMan::Instance()->SetClaimedSkin(s.id);
  }
  GameMan& game() { return *GameMan::Instance(); }
};

TEST_F(BrevoBoxTest, ANewVisitLaysOutNineClosedChestsUpEachColumnWithThreeKeys) {
  game().unlockBoxCount = 5;  // left from an earlier visit
  game().currentKeyCount = 0;
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(dialogs()->IsTopestDialog(room->gameObject()));
  ASSERT_EQ(room->cells.size(), static_cast<std::size_t>(CHESTS));
  EXPECT_EQ(game().currentKeyCount, 3);
  EXPECT_EQ(game().unlockBoxCount, 0);
  ASSERT_EQ(room->configs.size(), static_cast<std::size_t>(CHESTS));
  EXPECT_EQ(game().boxConfigs.size(), room->configs.size());
  EXPECT_EQ(room->configs[0].type, ItemType::SKIN) << "a new profile owns one skin only";
  EXPECT_FALSE(Shown(room->ndWatchAds));
  EXPECT_FALSE(Shown(room->ndAllCompleted));
  EXPECT_EQ(TextOf("Title"), "开宝箱");
  EXPECT_EQ(room->lbKeyCount->text, "X3");
  for (int i = 0; i < CHESTS; ++i) {
    BrevoBoxItemComponent* chest = Chest(room, i);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->idx, i);
    EXPECT_FALSE(chest->opened);
    EXPECT_FALSE(chest->data) << "drawn only when it opens";
    EXPECT_TRUE(Shown(chest->ndBox)) << i;
    EXPECT_FALSE(Shown(chest->ndItem)) << i;
    EXPECT_EQ(chest->transform()->parent(), room->ndContainer->transform());
    const int c = i / 3, r = i % 3;
    EXPECT_EQ(chest->transform()->localPosition(), glm::vec3((c - 1) * 175.0f, (r - 1) * 175.0f, 0.0f)) << i;
  }
  // On the screen (y down): chest 0 is the lower left, 2 the upper left, 8 the upper right.
  const glm::vec2 p0 = ScreenCentre(Chest(room, 0)->gameObject());
  const glm::vec2 p2 = ScreenCentre(Chest(room, 2)->gameObject());
  const glm::vec2 p8 = ScreenCentre(Chest(room, 8)->gameObject());
  EXPECT_LT(p2.y, p0.y);
  EXPECT_LT(p0.x, p8.x);
  EXPECT_FLOAT_EQ(p2.y, p8.y);
}

TEST_F(BrevoBoxTest, ThreeKeysOpenThreeChestsAndATapWithoutAKeyOpensNothing) {
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  const std::int32_t before = Stored().diamonds;
  for (int i : {4, 0, 8}) TapChest(room, i);
  EXPECT_EQ(game().currentKeyCount, 0);
  EXPECT_EQ(game().unlockBoxCount, 3);
  EXPECT_EQ(game().boxConfigs.size(), 6u);
  for (int i = 0; i < CHESTS; ++i) EXPECT_EQ(Chest(room, i)->opened, i == 4 || i == 0 || i == 8) << i;
  EXPECT_EQ(room->lbKeyCount->text, "X0");
  EXPECT_EQ(Played("open_box"), 3);

  // A fourth tap on a closed chest and one on an opened chest change nothing.
  const PlayerInfo afterThree = Stored();
  TapChest(room, 1);
  Tap(ScreenCentre(Chest(room, 4)->gameObject()));
  EXPECT_FALSE(Chest(room, 1)->opened);
  EXPECT_FALSE(Shown(Chest(room, 1)->ndItem));
  EXPECT_EQ(game().currentKeyCount, 0);
  EXPECT_EQ(game().unlockBoxCount, 3);
  EXPECT_EQ(game().boxConfigs.size(), 6u);
  EXPECT_EQ(Stored().diamonds, afterThree.diamonds);
  EXPECT_EQ(Played("open_box"), 3);
  EXPECT_GE(afterThree.diamonds, before);

  // The chest's own guard holds when its handler is called directly, too.
  Chest(room, 1)->BoxClicked();
  EXPECT_FALSE(Chest(room, 1)->opened);
  game().currentKeyCount = 1;
  Chest(room, 4)->BoxClicked();
  EXPECT_EQ(game().currentKeyCount, 1) << "an opened chest takes no key";
  EXPECT_EQ(game().unlockBoxCount, 3);
}

// Every prize is credited once as its chest opens and shown on it; with every skin owned the big
// prize is 100 diamonds.
struct PrizeCase {
  const char* name;
  bool allSkinsOwned;
};

inline void PrintTo(const PrizeCase& c, std::ostream* os) { *os << c.name; }

class BrevoBoxPrizeTest : public BrevoBoxTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(BrevoBoxPrizeTest, EachOpenedChestCreditsAndShowsItsPrizeOnce) {
  if (GetParam().allSkinsOwned) {
    OwnEverySkin();
    PlayerMan::Instance()->FlushToStorage();
  }
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  const std::vector<BoxConfig> contents = room->configs;
  if (GetParam().allSkinsOwned) {
    EXPECT_EQ(contents[0].type, ItemType::DIAMOND);
    EXPECT_EQ(contents[0].count, 100);
  }
  const engine::SpritePtr coin = Utils::GetSpriteFrame("UI", "icon_coin");
  ASSERT_TRUE(coin);

  std::vector<std::int32_t> drawnCounts;
  int skins = 0;
  const std::vector<int> order = {6, 2, 7, 0, 3, 8, 5, 1, 4};
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n > 0 && n % 3 == 0) {
      EXPECT_TRUE(Shown(room->ndWatchAds)) << n;
      BuyKeys(true);
    }
    const PlayerInfo before = Stored();
    BrevoBoxItemComponent* chest = Chest(room, order[n]);
    TapChest(room, order[n]);
    ASSERT_TRUE(chest->opened) << n;
    ASSERT_TRUE(chest->data) << n;
    const BoxConfig prize = *chest->data;
    drawnCounts.push_back(prize.count);
    const PlayerInfo after = Stored();
    engine::Image* image = chest->sprItem.Get();
    engine::RectTransform* rect = engine::RectTransform::Of(image->gameObject());
    EXPECT_TRUE(Shown(chest->ndItem));
    if (prize.type == ItemType::SKIN) {
      ++skins;
      ASSERT_TRUE(prize.skinConfig);
      const std::int32_t id = prize.skinConfig->id;
      EXPECT_FALSE(Owns(before, id));
      EXPECT_TRUE(Owns(after, id));
      EXPECT_EQ(after.currentSkinId, id);
      EXPECT_EQ(after.diamonds, before.diamonds);
      EXPECT_EQ(image->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_" + std::to_string(id)));
      EXPECT_EQ(image->transform()->localScale(), glm::vec3(0.5f, 0.5f, 1.0f));
      EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 12.0f - 20.0f) << "20 below where the template has it";
      EXPECT_FALSE(chest->lbCount->gameObject()->activeSelf());
    } else {
      EXPECT_EQ(after.diamonds, before.diamonds + prize.count) << n;
      EXPECT_EQ(after.currentSkinId, before.currentSkinId);
      EXPECT_EQ(image->sprite, coin);
      EXPECT_EQ(image->transform()->localScale(), glm::vec3(1.0f));
      EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 12.0f);
      EXPECT_TRUE(chest->lbCount->gameObject()->activeSelf());
    }
    EXPECT_EQ(rect->sizeDelta(), image->sprite->size()) << "at its native size";
    EXPECT_EQ(chest->lbCount->text, "X" + std::to_string(prize.count));
    const auto& triggers = chest->gameObject()->GetComponent<engine::Animator>()->history();
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Open"), 1) << n;
  }
  // Nothing is paid twice: the nine prizes are the nine contents, and the balance moved by their sum.
  std::vector<std::int32_t> expected;
  for (const BoxConfig& b : contents) expected.push_back(b.count);
  std::sort(expected.begin(), expected.end());
  std::sort(drawnCounts.begin(), drawnCounts.end());
  EXPECT_EQ(drawnCounts, expected);
  EXPECT_EQ(skins, GetParam().allSkinsOwned ? 0 : 1);
  EXPECT_TRUE(game().boxConfigs.empty());

  EXPECT_TRUE(Shown(room->ndAllCompleted));
  EXPECT_FALSE(Shown(room->ndWatchAds));
  RunFor(1.0f);  // the opening animations end: the closed chests are gone, the prizes stay
  for (int i = 0; i < CHESTS; ++i) {
    EXPECT_FALSE(Shown(Chest(room, i)->ndBox)) << i;
    EXPECT_TRUE(Shown(Chest(room, i)->ndItem)) << i;
    EXPECT_EQ(Chest(room, i)->ndItem->transform()->localScale(), glm::vec3(1.0f)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, BrevoBoxPrizeTest,
                         ::testing::Values(PrizeCase{"SkinsLeft", false}, PrizeCase{"AllSkinsOwned", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoBoxTest, TheSkinRarelyComesFromTheFirstThreeChestsOfAVisit) {
  // Visit after visit in one process, each with its own seed: the first three chests of a visit
  // give the skin with a chance of about 1/81 each (a 0 drawn twice), the last three far more often.
  constexpr int VISITS = 150;
  int early = 0;
  int late = 0;
  for (int seed = 0; seed < VISITS; ++seed) {
    engine().Seed(static_cast<std::uint32_t>(seed));
    BrevoBoxComponent* room = Open();
    ASSERT_NE(room, nullptr);
    for (int n = 0; n < CHESTS; ++n) {
      if (game().currentKeyCount == 0) game().currentKeyCount = 3;
      BrevoBoxItemComponent* chest = Chest(room, n);
      chest->BoxClicked();
      ASSERT_TRUE(chest->data);
      if (chest->data->type != ItemType::SKIN) continue;
      if (n < 3) ++early;
      if (n >= 6) ++late;
    }
    room->Close();
    Frames(1);
    // The skin was owned by this visit; the next visit must still hold one.
    PlayerMan::Instance()->RemoveClaimedSkin(PlayerMan::Instance()->GetCurrentSkinId());
    PlayerMan::Instance()->SetCurrentSkinId(1);
  }
  // Expected: about 5.5 early (3/81 of the visits) against about 50 without the redraws.
  EXPECT_LE(early, 15);
  EXPECT_GE(late, 60) << "the skin comes late";
}

// The video for three more keys, watched or not.
struct VideoCase {
  const char* name;
  bool watched;
};

inline void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class BrevoBoxVideoTest : public BrevoBoxTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(BrevoBoxVideoTest, TheKeyVideoGivesThreeKeysOnlyWhenWatched) {
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  for (int i = 0; i < 3; ++i) TapChest(room, i);
  EXPECT_TRUE(Shown(room->ndWatchAds));
  EXPECT_FALSE(Shown(room->ndAllCompleted));
  BuyKeys(GetParam().watched);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "get_new_key");
  const PlayerInfo before = Stored();
  TapChest(room, 5);
  if (GetParam().watched) {
    EXPECT_TRUE(Chest(room, 5)->opened);
    EXPECT_EQ(game().currentKeyCount, 2);
    EXPECT_FALSE(Shown(room->ndWatchAds));
  } else {
    EXPECT_FALSE(Chest(room, 5)->opened);
    EXPECT_EQ(game().currentKeyCount, 0);
    EXPECT_TRUE(Shown(room->ndWatchAds)) << "the offer stays";
    EXPECT_EQ(Stored().diamonds, before.diamonds);
  }
  EXPECT_TRUE(dialogs()->IsTopestDialog(room->gameObject()));
}

INSTANTIATE_TEST_SUITE_P(Video, BrevoBoxVideoTest,
                         ::testing::Values(VideoCase{"Watched", true}, VideoCase{"Skipped", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoBoxTest, WithNoVideoReadyTheOfferStaysAndNothingIsGranted) {
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  for (int i = 0; i < 3; ++i) TapChest(room, i);
  sdk->SetInt("isRewardVideoReady", 0);
  Press(BrevoBoxComponent::WATCH_BUTTON);
  RunFor(1.0f);
  EXPECT_TRUE(sdk->CallsTo("showRewardVideoAd").empty());
  EXPECT_EQ(game().currentKeyCount, 0);
  EXPECT_TRUE(Shown(room->ndWatchAds));
}

TEST_F(BrevoBoxTest, AVideoThatEndsAfterTheRoomClosedGrantsNothing) {
  BrevoBoxComponent* room = Open();
  ASSERT_NE(room, nullptr);
  for (int i = 0; i < 3; ++i) TapChest(room, i);
  Press(BrevoBoxComponent::WATCH_BUTTON);
  dialogs()->CloseAll();
  PlayVideo(true);
  RunFor(0.6f);
  EXPECT_EQ(game().currentKeyCount, 0);
  EXPECT_EQ(Named("ChestRoom"), nullptr);
}

// How the room is left, and whether its creator gave an action.
struct CloseCase {
  const char* name;
  const char* button;
  bool openAll;
  bool withAction;
};

inline void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class BrevoBoxCloseTest : public BrevoBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BrevoBoxCloseTest, LeavingTheRoomRunsTheCloseActionOnceAfterItClosed) {
  int calls = 0;
  bool closedFirst = false;
  BrevoBoxComponent::CloseAction action;
  if (GetParam().withAction) {
    action = [&] {
      ++calls;
      closedFirst = !dialogs()->HasDialog();
    };
  }
  BrevoBoxComponent* room = Open(action);
  ASSERT_NE(room, nullptr);
  if (GetParam().openAll) {
    for (int i = 0; i < CHESTS; ++i) {
      if (i > 0 && i % 3 == 0) BuyKeys(true);
      TapChest(room, i);
    }
  }
  Press(GetParam().button);
  ASSERT_FALSE(EffectsPlayed().empty());
  EXPECT_EQ(EffectsPlayed().back(), "button");
  Frames(3);
  EXPECT_EQ(Named("ChestRoom"), nullptr);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Count(AppConstant::DialogClosed), 1);
  EXPECT_EQ(calls, GetParam().withAction ? 1 : 0);
  EXPECT_EQ(closedFirst, GetParam().withAction);
  // The room no longer counts chests once it is gone.
  const std::int32_t opened = game().unlockBoxCount;
  TTEventDispatcher::Instance()->DispatchEvent(Constant::OpenKeyBox);
  EXPECT_EQ(game().unlockBoxCount, opened);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BrevoBoxCloseTest,
    ::testing::Values(CloseCase{"CloseAtOnce", BrevoBoxComponent::CLOSE_BUTTON, false, true},
                      CloseCase{"CloseWithoutAction", BrevoBoxComponent::CLOSE_BUTTON, false, false},
                      CloseCase{"FinishAllOpen", BrevoBoxComponent::FINISH_BUTTON, true, true},
                      CloseCase{"FinishWithoutAction", BrevoBoxComponent::FINISH_BUTTON, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoBoxTest, WithoutItsTemplateTheCloseActionRunsAtOnce) {
  AppState::Instance()->GamePrefix = "Nowhere/";
  int calls = 0;
  BrevoBoxComponent::CreateAndPop([&] { ++calls; });
  BrevoBoxComponent::CreateAndPop();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(engine::Log::Captured("BrevoBoxComponent no dialog view in Nowhere/Prefabs/ChestRoom"));
  EXPECT_FALSE(dialogs()->HasDialog());
}

// A keen player opens every chest: three with the room's keys, then a video for three more, twice.
TEST_F(BrevoBoxTest, TheBotOpensEveryChestBuyingKeysByVideoAndThenFinishes) {
  AutoPlayer::Install(AutoPlayer::Options{});
  int calls = 0;
  BrevoBoxComponent* room = Open([&] { ++calls; });
  ASSERT_NE(room, nullptr);
  std::size_t videos = 0;
  for (int i = 0; i < 60 * 30 && calls == 0; ++i) {
    Frames(1);
    if (sdk->CallsTo("showRewardVideoAd").size() > videos) {
      ++videos;
      PlayVideo(true);
    }
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Named("ChestRoom"), nullptr);
  EXPECT_EQ(game().unlockBoxCount, CHESTS) << "every chest opened";
  EXPECT_EQ(videos, 2u) << "two videos of three keys each";
  EXPECT_TRUE(engine::Log::Captured("AutoPlayer: pressing btnChestFinish on ChestRoom"));
}

}  // namespace
}  // namespace brevo::test
