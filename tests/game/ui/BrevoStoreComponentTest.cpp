/*
 * Opens the skin store dialog, drives it with injected touches and reads the results from the
 * store's own fields, the player object, the stored profile and the sounds heard. The shared
 * fixture prepares the balance and the owned skins, opens the store and looks up pages and cells
 * when a test asks for them. Opening builds the pages from the config table, so a test that
 * shortens the table does it before. Parameterised suites cover page layout, button states and the
 * random unlock.
 */
#include "game/ui/BrevoStoreComponent.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/services/AudioData.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoSkinItemComponent.hpp"
#include "game/ui/BrevoSkinPageComponent.hpp"
#include "game/ui/PageView.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace brevo::test {
namespace {

class BrevoStoreTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    sdk->SetInt("isRewardVideoReady", 1);
  }
  // A failed ASSERT leaves this helper but not the test that called it, so store can still be null
  // afterwards. Tests that need a certain table or set of owned skins arrange it before the call.
  void Open() {
    BrevoStoreComponent::CreateAndPop();
    Frames(2);
    engine::GameObject* view = Named("SkinView");
    ASSERT_NE(view, nullptr);
    store = view->GetComponent<BrevoStoreComponent>();
    ASSERT_NE(store, nullptr);
  }
  BrevoSkinPageComponent* Page(int i) const {
    return store->skinPageViews[static_cast<std::size_t>(i)].Get()->GetComponent<BrevoSkinPageComponent>();
  }
  // Searches all pages, in view or not, and gives null when no cell shows that skin. Cells without
  // a config are passed over.
  BrevoSkinItemComponent* Cell(std::int32_t skinId) const {
    for (const auto& page : store->skinPageViews) {
      for (BrevoSkinItemComponent* item : page.Get()->GetComponent<BrevoSkinPageComponent>()->Items()) {
        if (item->skinConfig && item->skinConfig->id == skinId) return item;
      }
    }
    return nullptr;
  }
  static bool Shown(const engine::Handle<engine::Image>& image) { return image.Get()->gameObject()->activeSelf(); }
  // Ids of the cells whose highlight frame is up, on every page.
  std::set<std::int32_t> Highlighted() const {
    std::set<std::int32_t> out;
    // Goes by the ids of the config table, so a skin without a cell is passed over.
    for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) {
      if (BrevoSkinItemComponent* c = Cell(s.id); c && Shown(c->spSelect)) out.insert(s.id);
    }
    return out;
  }
  // Sends a real touch to the middle of the cell's screen rectangle instead of calling a handler,
  // so the cell has to be on the page in view.
  void TapCell(std::int32_t skinId) {
    BrevoSkinItemComponent* cell = Cell(skinId);
    ASSERT_NE(cell, nullptr);
    const engine::Rect2D r = engine::RectTransform::Of(cell->gameObject())->ScreenRect();
    Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  }
  // A finger across the pages, dx pixels in ten steps.
  void Drag(float dx) {
    const engine::Rect2D r = engine::RectTransform::Of(Named("Pages"))->ScreenRect();
    const glm::vec2 from{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    engine::Input::Get().InjectDown(0, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      // Each position is worked out from the start point, not from the last one, so rounding does
      // not pile up: dx = -180 gives -18, -36 and so on to -180, the point where the finger then
      // lifts.
      engine::Input::Get().InjectMove(0, from + glm::vec2(dx * static_cast<float>(i) / 10.0f, 0.0f));
      Frames(1);
    }
    engine::Input::Get().InjectUp(0, from + glm::vec2(dx, 0.0f));
    Frames(1);
  }
  std::vector<bool> DotsShown() const {
    std::vector<bool> out;
    for (const auto& dot : store->indicators) out.push_back(dot.Get()->activeSelf());
    return out;
  }
  void SetDiamonds(std::int32_t n) {
    PlayerMan* player = PlayerMan::Instance();
    // AddDiamonds takes a change, not a total, so the difference is passed: from 200 to 1500 it
    // adds 1300, and from a higher balance the change is negative.
    player->AddDiamonds(n - player->GetDiamonds(), "test");
  }
  void OwnAllBut(const std::set<std::int32_t>& locked) {
    // This claims skins and takes none away, so the ids in locked must not be owned already.
    for (const SkinConfig& s : ConfigMan::Instance()->skinConfigs) {
      if (!locked.contains(s.id)) PlayerMan::Instance()->SetClaimedSkin(s.id);
    }
  }
  bool RandomPressable() const { return store->btnRandomUnlock.Get()->interactable; }
  static bool Running(const engine::SequencePtr& seq) { return seq && seq->isActive() && seq->isPlaying(); }
  // Frames of 1/60 s for that long, counting every hop's "scatter_1" as it starts: finished
  // effects leave the player's list, so they are looked for each frame.
  void Run(float seconds) {
    // The half rounds to the nearest frame, so a product that falls just under a whole number does
    // not lose one: 0.4 s gives 24 frames, 3.5 s gives 210.
    const int n = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < n; ++i) {
      Frames(1);
      NoteHops();
    }
  }
  // A source already in heard is recognised by comparing the objects the handles point to, so a
  // hop whose sound lasts many frames is counted once. Empty handles and sources without an
  // AudioData are skipped.
  void NoteHops() {
    const std::string sound = std::string(AudioPlayer::AUDIO_PREFIX) + "scatter_1";
    for (const auto& effect : AudioPlayer::Instance()->effects) {
      engine::AudioSource* s = effect.Get();
      const AudioData* data = s ? s->gameObject()->GetComponent<AudioData>() : nullptr;
      if (!data || data->name != sound) continue;
      if (std::any_of(heard.begin(), heard.end(), [s](const auto& h) { return h.Get() == s; })) continue;
      heard.emplace_back(s);
    }
  }
  int Hops() const { return static_cast<int>(heard.size()); }

  std::vector<engine::Handle<engine::AudioSource>> heard;

  BrevoStoreComponent* store = nullptr;
};

// How many records the table holds, and the pages the store makes of them.
struct PagesCase {
  const char* name;
  std::size_t records;
  std::vector<std::size_t> cellsPerPage;
  // Pages stand 700 units apart with their middle at 0, so three lie at -700, 0 and 700 and two at
  // -350 and 350.
  std::vector<float> pageX;
};

inline void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class BrevoStorePagesTest : public BrevoStoreTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(BrevoStorePagesTest, SkinsFillPagesOfNineInTableOrderCentredOnTheContent) {
  std::vector<SkinConfig>& skins = ConfigMan::Instance()->skinConfigs;
  ASSERT_GE(skins.size(), GetParam().records);
  // The reference is to the shared table, so the store sees the shorter list when it opens. The
  // check above keeps resize from adding blank records.
  skins.resize(GetParam().records);
  Open();
  ASSERT_EQ(store->skinPageViews.size(), GetParam().cellsPerPage.size());
  // Runs on across the pages while k starts again on each, so it ties every cell to its table
  // record; page 1, cell 0 is record 9. Ending at skins.size() shows that no record was left out.
  std::size_t next = 0;
  for (std::size_t p = 0; p < store->skinPageViews.size(); ++p) {
    engine::GameObject* page = store->skinPageViews[p].Get();
    EXPECT_EQ(engine::RectTransform::Of(page)->anchoredPosition(), glm::vec2(GetParam().pageX[p], 0.0f)) << p;
    const std::vector<BrevoSkinItemComponent*> items = Page(static_cast<int>(p))->Items();
    ASSERT_EQ(items.size(), GetParam().cellsPerPage[p]) << p;
    for (std::size_t k = 0; k < items.size(); ++k, ++next) {
      EXPECT_EQ(items[k]->skinConfig->id, skins[next].id);
      EXPECT_EQ(items[k]->itemIndex, static_cast<int>(k));
      // Three columns 200 apart and three rows 185 apart, around the middle cell: k = 5 is column
      // 2, row 1, which gives (200, 0), and k = 0 gives (-200, 185).
      const float col = static_cast<float>(k % 3), row = static_cast<float>(k / 3);
      EXPECT_EQ(engine::RectTransform::Of(items[k]->gameObject())->anchoredPosition(),
                glm::vec2(200.0f * col - 200.0f, 185.0f - 185.0f * row))
          << "page " << p << " cell " << k;
    }
  }
  EXPECT_EQ(next, skins.size());
  EXPECT_EQ(store->GetCurrentSkinPageView(), store->skinPageViews.front().Get());
  EXPECT_EQ(store->GetCurrentPageView()->GetMaxPageCount(), static_cast<int>(store->skinPageViews.size()));
}

INSTANTIATE_TEST_SUITE_P(Tables, BrevoStorePagesTest,
                         ::testing::Values(PagesCase{"Shipped24", 24, {9, 9, 6}, {-700.0f, 0.0f, 700.0f}},
                                           PagesCase{"Twenty", 20, {9, 9, 2}, {-700.0f, 0.0f, 700.0f}},
                                           PagesCase{"TenMakeTwo", 10, {9, 1}, {-350.0f, 350.0f}},
                                           PagesCase{"One", 1, {1}, {0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoStoreTest, DraggingMovesOnePageAtATimeAndTheDotsFollow) {
  Open();
  EXPECT_EQ(DotsShown(), (std::vector<bool>{true, false, false}));
  engine::ScrollView* view = store->GetCurrentPageView()->rect.Get();
  ASSERT_NE(view, nullptr);

  struct Step {
    float dx;
    int page;
  };
  // The third drag pushes on past the last page and stays there, and the last one, 30 pixels, is
  // too short to turn the page, so the view comes back to where it was.
  for (const Step s : {Step{-180.0f, 1}, Step{-180.0f, 2}, Step{-180.0f, 2}, Step{180.0f, 1}, Step{30.0f, 1}}) {
    Drag(s.dx);
    RunFor(0.5f);
    EXPECT_EQ(store->currentPageIndex, s.page) << s.dx;
    EXPECT_EQ(store->GetCurrentSkinPageView(), store->skinPageViews[static_cast<std::size_t>(s.page)].Get());
    std::vector<bool> dots(3, false);
    dots[static_cast<std::size_t>(s.page)] = true;
    EXPECT_EQ(DotsShown(), dots);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f * static_cast<float>(s.page), 1e-3f) << "settled on it";
  }
}

TEST_F(BrevoStoreTest, TappingAnOwnedSkinPutsItInUseEverywhereAndALockedOneDoesNothing) {
  PlayerMan::Instance()->SetClaimedSkin(5);
  PlayerMan::Instance()->SetClaimedSkin(12);
  Open();
  EXPECT_EQ(Highlighted(), std::set<std::int32_t>{1});
  EXPECT_FALSE(Shown(Cell(6)->spSkin));
  EXPECT_TRUE(Shown(Cell(6)->spLock));
  EXPECT_TRUE(Shown(Cell(5)->spSkin));
  EXPECT_FALSE(Shown(Cell(5)->spLock));
  EXPECT_EQ(Cell(5)->spSkin.Get()->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_5"));

  TapCell(5);
  EXPECT_EQ(Stored().currentSkinId, 5);
  EXPECT_EQ(Highlighted(), std::set<std::int32_t>{5});
  EXPECT_EQ(store->spCurrentSkin.Get()->sprite, Utils::GetSpriteFrame("SkinsUI", "skin_5"));

  TapCell(6);  // locked
  EXPECT_EQ(Stored().currentSkinId, 5);
  EXPECT_EQ(Highlighted(), std::set<std::int32_t>{5});
  EXPECT_EQ(Played("button"), 2);

  store->GetCurrentPageView()->pageTo(1);
  Frames(1);
  TapCell(12);  // on the second page: the frame leaves the first page too
  EXPECT_EQ(Stored().currentSkinId, 12);
  EXPECT_EQ(Highlighted(), std::set<std::int32_t>{12});
}

// The bottom buttons for a balance and what is owned.
struct BlockCase {
  const char* name;
  std::int32_t diamonds;
  std::set<std::int32_t> locked;  // everything else is owned
  bool pressable;
  bool allUnlockedFace;
};

inline void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BrevoStoreBlockTest : public BrevoStoreTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BrevoStoreBlockTest, TheRandomUnlockIsPressableOnlyWithTheDiamondsAndALockedSkinOnThePage) {
  const BlockCase& c = GetParam();
  SetDiamonds(c.diamonds);
  OwnAllBut(c.locked);
  Open();
  EXPECT_EQ(RandomPressable(), c.pressable);
  // Exactly one of the two buttons pulses: the unlock when it can be pressed, the free diamonds
  // otherwise.
  EXPECT_EQ(Running(store->randomSequence), c.pressable);
  EXPECT_EQ(Running(store->freeDiamondSequence), !c.pressable);
  EXPECT_EQ(store->ndRandomUnlockNormal.Get()->activeSelf(), !c.allUnlockedFace);
  EXPECT_EQ(store->ndRandomUnlockAllUnlocked.Get()->activeSelf(), c.allUnlockedFace);
  EXPECT_EQ(TextOf("Price"), "1500");
  EXPECT_EQ(TextOf("Amount"), "500");

  // A press that gets through anyway changes nothing.
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  if (!c.pressable) {
    // Calls the handler straight, past the disabled button. The 3.5 s that follow outlast the
    // three seconds of hops, so an unlock started by mistake would have taken its price by then.
    store->DiamondGetSkinClicked();
    Run(3.5f);
    EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before);
    EXPECT_EQ(Hops(), 0);
    for (std::int32_t id : c.locked) EXPECT_FALSE(PlayerMan::Instance()->HasSkin(id)) << id;
  }
}

// The price is 1500, so 1500 is just enough and 1499 is one short. In the third case skin 20 is on
// the last page: the first page has nothing to unlock, yet the normal face stays because one skin
// is still locked.
INSTANTIATE_TEST_SUITE_P(
    States, BrevoStoreBlockTest,
    ::testing::Values(BlockCase{"Enough", 1500, {2, 20}, true, false},
                      BlockCase{"OneShort", 1499, {2, 20}, false, false},
                      BlockCase{"PageOwnedOthersNot", 5000, {20}, false, false},
                      BlockCase{"EverythingOwned", 5000, {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoStoreTest, OneMoreDiamondSwitchesThePulseToTheRandomUnlockAtOnce) {
  SetDiamonds(1499);
  Open();
  ASSERT_FALSE(RandomPressable());
  // No frame runs between this call and the checks, so the buttons have to change while
  // AddDiamonds is still running.
  PlayerMan::Instance()->AddDiamonds(1, "test");
  EXPECT_TRUE(RandomPressable());
  EXPECT_TRUE(Running(store->randomSequence));
  EXPECT_FALSE(Running(store->freeDiamondSequence));
  EXPECT_EQ(store->ndFreeDiamonds.Get()->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(BrevoStoreTest, TurningToAFullyOwnedPageBlocksTheRandomUnlock) {
  SetDiamonds(3000);
  OwnAllBut({15});
  Open();
  EXPECT_FALSE(RandomPressable());
  store->GetCurrentPageView()->pageTo(1);
  EXPECT_TRUE(RandomPressable());
  store->GetCurrentPageView()->pageTo(2);
  EXPECT_FALSE(RandomPressable());
}

struct RandomCase {
  const char* name;
  std::set<std::int32_t> locked;  // on the first page; everything else is owned
};

inline void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class BrevoStoreRandomTest : public BrevoStoreTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(BrevoStoreRandomTest, HopsThreeSecondsOverTheLockedCellsThenUnlocksOneOfThemForFifteenHundred) {
  const std::set<std::int32_t>& locked = GetParam().locked;
  std::set<std::int32_t> lockedEverywhere = locked;
  lockedEverywhere.insert(20);  // another page keeps a locked skin, so not everything gets owned
  SetDiamonds(1600);
  OwnAllBut(lockedEverywhere);
  Open();
  ASSERT_TRUE(RandomPressable());
  Press(BrevoStoreComponent::RANDOM_BUTTON);
  // From the press until the unlock the store shuts both bottom buttons, the back button and
  // dragging between pages. They open again with the unlock, apart from the random button, which
  // then lacks diamonds.
  EXPECT_FALSE(RandomPressable());
  EXPECT_FALSE(store->btnWatchAds.Get()->interactable);
  EXPECT_FALSE(store->btnBack.Get()->interactable);
  EXPECT_FALSE(store->GetCurrentPageView()->rect.Get()->horizontal);

  std::set<std::int32_t> hopped;
  for (int frame = 0; frame < 170; ++frame) {  // 2.83 s: still hopping
    Run(1.0f / 60.0f);
    for (std::int32_t id : Highlighted()) hopped.insert(id);
  }
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 1600) << "nothing is taken while the hops run";
  // Both sets are ordered, as std::includes requires. The skin in use is owned and so not in
  // locked, which means its own frame must be down during the hops.
  EXPECT_TRUE(std::includes(locked.begin(), locked.end(), hopped.begin(), hopped.end()))
      << "only locked cells of the page light up";
  EXPECT_FALSE(hopped.empty());

  // 170 frames and 24 more make 194, about 3.23 s, just past the end of the three seconds. The 30
  // hops thus come at ten a second.
  Run(0.4f);
  EXPECT_EQ(Hops(), 30);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 100);
  std::vector<std::int32_t> unlocked;
  for (std::int32_t id : locked) {
    if (PlayerMan::Instance()->HasSkin(id)) unlocked.push_back(id);
  }
  ASSERT_EQ(unlocked.size(), 1u);
  const PlayerInfo p = Stored();
  EXPECT_EQ(p.currentSkinId, unlocked.front());
  EXPECT_EQ(p.diamonds, 100);
  EXPECT_EQ(p.randomSkinCount, 1);
  EXPECT_EQ(Highlighted(), std::set<std::int32_t>{unlocked.front()});
  EXPECT_FALSE(Shown(Cell(unlocked.front())->spLock));
  EXPECT_EQ(store->spCurrentSkin.Get()->sprite,
            Utils::GetSpriteFrame("SkinsUI", "skin_" + std::to_string(unlocked.front())));
  EXPECT_FALSE(RandomPressable()) << "100 diamonds left";
  EXPECT_TRUE(store->btnWatchAds.Get()->interactable);
  EXPECT_TRUE(store->btnBack.Get()->interactable);
  EXPECT_TRUE(store->GetCurrentPageView()->rect.Get()->horizontal);

  RunFor(0.3f);
  ASSERT_NE(Named("GetItemView"), nullptr);
  EXPECT_EQ(TextOf("ItemCount"), "+1");
  Press(GetItemComponent::OK_BUTTON);
  RunFor(1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 100) << "taken once";
  EXPECT_NE(Named("SkinView"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pages, BrevoStoreRandomTest,
                         ::testing::Values(RandomCase{"OneLocked", {4}}, RandomCase{"ThreeLocked", {2, 5, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoStoreTest, DiamondsArrivingDuringTheHopsDoNotOpenASecondUnlock) {
  SetDiamonds(1500);
  OwnAllBut({3, 7, 20});
  Open();
  Press(BrevoStoreComponent::RANDOM_BUTTON);
  Run(1.0f);
  // Brings the balance to 3500, enough for a second unlock at once, yet the button must stay shut
  // until the first is over.
  PlayerMan::Instance()->AddDiamonds(2000, "test");
  EXPECT_FALSE(RandomPressable());
  store->DiamondGetSkinClicked();
  // Ends 3.5 s after the press. A second run started at 1 s would not have reached its price yet,
  // so the hop count is what would give it away, by going over 30.
  Run(2.5f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 2000);
  EXPECT_EQ(Hops(), 30);
}

TEST_F(BrevoStoreTest, TheVideoButtonCreditsFiveHundredThroughTheRewardGate) {
  Open();
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  Press(BrevoStoreComponent::WATCH_BUTTON);
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  EXPECT_EQ(StoreMan::Instance()->GetRewardVideoName(), "skin_store");
  EXPECT_FALSE(StoreMan::Instance()->HasPendingAction());
  PlayVideo(true);
  RunFor(0.6f);
  ASSERT_NE(Named("GetItemView"), nullptr);
  EXPECT_EQ(TextOf("ItemCount"), "+500");
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before) << "paid when the popup closes";
  Press(GetItemComponent::OK_BUTTON);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500);
  EXPECT_EQ(Stored().diamonds, before + 500);

  // With no video ready the same press must pay nothing and show no popup.
  sdk->SetInt("isRewardVideoReady", 0);
  Press(BrevoStoreComponent::WATCH_BUTTON);
  RunFor(1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), before + 500);
  EXPECT_EQ(Named("GetItemView"), nullptr);
}

TEST_F(BrevoStoreTest, TheBackButtonClosesTheStoreAndItStopsListening) {
  Open();
  const int skinListeners = TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateSkin);
  const int diamondListeners = TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds);
  Press(BrevoStoreComponent::BACK_BUTTON);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(Named("SkinView"), nullptr);
  // The store and each of its 24 cells listened.
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateSkin), skinListeners - 25);
  EXPECT_EQ(TTEventDispatcher::Instance()->ListenerCount(Constant::UpdateDiamonds), diamondListeners - 1);
  // No expectation follows: the changes just have to run through with the store gone, where a
  // listener left behind could reach a destroyed object.
  PlayerMan::Instance()->SetClaimedSkin(9);
  PlayerMan::Instance()->SetCurrentSkinId(9);
  PlayerMan::Instance()->AddDiamonds(5, "test");
  Frames(2);
}

}  // namespace
}  // namespace brevo::test
