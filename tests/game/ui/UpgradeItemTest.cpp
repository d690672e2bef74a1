/*
 * Checks the upgrade button against the real ConfigMan and PlayerMan singletons, with the SDK
 * faked. Each test sets the profile, builds a button by hand with MakeItem, presses it by object
 * name and compares the faces, the balance and the stored profile. The number of upgrades already
 * bought picks the price, and the balance decides whether a press pays with diamonds or asks for a
 * reward video. Because the singletons are shared, a balance change made anywhere must reach every
 * living button, and none that was destroyed.
 */
#include "game/ui/UpgradeItem.hpp"

#include "engine/render/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo {
namespace {

class UpgradeItemTest : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A video is ready by default, so a button that cannot be paid for offers one.
    sdk->SetInt("isRewardVideoReady", 1);
    // The count bought so far is the index of the next price: a count of 0 costs 100, 1 costs 200,
    // and 2 is past the end, which means fully upgraded.
    ConfigMan::Instance()->upgradeConfig.upgradeCost1 = {100, 200};
    ConfigMan::Instance()->upgradeConfig.upgradeCost2 = {100};
  }

  // A button laid out as the game view lays it out: every face a child of its own, the click
  // through the button's listener.
  UpgradeItem* MakeItem(UpgradeType type, glm::vec2 at) {
    const std::string name = "Upgrade" + std::string(UpgradeTypeName(type));
    engine::GameObject* go = engine::GameObject::Create(name, canvas->transform());
    engine::RectTransform* rect = engine::RectTransform::Of(go);
    rect->SetSizeDelta({150.0f, 190.0f});
    rect->SetAnchoredPosition(at);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    auto* item = go->AddComponent<UpgradeItem>();
    item->upgradeType = type;
    // Children carry the button's name as a prefix, such as UpgradeRewardCountPrice, so two
    // buttons on one canvas do not share names.
    auto child = [&](const char* part) { return engine::GameObject::Create(name + part, go->transform()); };
    item->lblIcon = child("Icon")->AddComponent<engine::Image>();
    item->lblName = child("Name")->AddComponent<engine::Text>();
    item->lblLevel = child("Level")->AddComponent<engine::Text>();
    item->lblDiamond = child("Price")->AddComponent<engine::Text>();
    item->ndDiamond = child("Diamond");
    item->ndWatchAds = child("WatchAds");
    item->ndUpgradeFull = child("Full");
    item->ndUpgrade = child("CanUpgrade");
    engine::GameObject* anim = child("Anim");
    anim->AddComponent<engine::Animator>();
    item->ndAnim = anim;
    // The listener holds a handle rather than a raw pointer, so a click that comes after the item
    // is destroyed finds null and does nothing.
    engine::Handle<UpgradeItem> target(item);
    button->onClick.AddListener([target] {
      if (UpgradeItem* u = target.Get()) u->OnUpgradeClicked();
    });
    // Comes after all the fields are wired up, because Init works on the labels and faces assigned
    // above.
    item->Init(type);
    Frames(1);  // its first frame: it listens from now on
    return item;
  }

  // An unset or destroyed object counts as hidden.
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
  // Joins the visible faces in a fixed order, each with a trailing space. Comparing the whole
  // string, as with "diamond affordable ", also proves that no other face shows.
  static std::string Face(const UpgradeItem* item) {
    std::string face;
    if (Shown(item->ndDiamond)) face += "diamond ";
    if (Shown(item->ndWatchAds)) face += "video ";
    if (Shown(item->ndUpgrade)) face += "affordable ";
    if (Shown(item->ndUpgradeFull)) face += "full ";
    return face;
  }
  // Adds to the profile instead of replacing it, so the result is exact only when the count and
  // balance start at zero.
  void SetProfile(std::int32_t count, std::int32_t diamonds) {
    PlayerMan* pm = PlayerMan::Instance();
    for (int i = 0; i < count; ++i) pm->AddUpgradeCount(UpgradeType::RewardCount);
    pm->AddDiamonds(diamonds, "test");
    Frames(1);
  }
  // A profile without the map, or without an entry for this type, counts as zero upgrades bought.
  static std::int32_t StoredCount(const PlayerInfo& info) {
    if (!info.upgradeCountMap) return 0;
    auto it = info.upgradeCountMap->find(UpgradeType::RewardCount);
    return it == info.upgradeCountMap->end() ? 0 : it->second;
  }
  static std::vector<std::string> AnimTriggers(const UpgradeItem* item) {
    return item->ndAnim->GetComponent<engine::Animator>()->history();
  }
};

// Prices [100, 200]: each state of the button, what it shows, and what a tap on it does.
TEST_F(UpgradeItemTest, EachStateShowsItsFaceAndATapBuysAsThePriceAndBalanceAllow) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::int32_t diamonds;
    const char* face;    // before the tap
    const char* price;   // shown before the tap ("" when full)
    // Read only when videos is above 0; false stands for a video that was skipped.
    bool watchVideo;     // when the tap opens the video
    std::int32_t countAfter;
    std::int32_t diamondsAfter;
    const char* faceAfter;
    std::size_t videos;  // videos requested by the tap
    std::size_t anims;   // "Anim" triggers fired
  };
  // In the second row one upgrade is owned, so the price is 200: 250 - 200 leaves 50, and the
  // count of 2 uses up the price list, hence "full ". In the third row 150 is short of 200, so the
  // watched video raises the count and the balance stays at 150.
  const Case cases[] = {
      {"EnoughDiamondsBuysWithDiamonds", 0, 100, "diamond affordable ", "100", false, 1, 0, "video ", 0, 1},
      {"EnoughForTheSecondPrice", 1, 250, "diamond affordable ", "200", false, 2, 50, "full ", 0, 1},
      {"ShortWatchedVideoBuysFree", 1, 150, "video ", "200", true, 2, 150, "full ", 1, 1},
      {"ShortSkippedVideoBuysNothing", 0, 50, "video ", "100", false, 0, 50, "video ", 1, 0},
      {"FullDoesNothing", 2, 500, "full ", "", false, 2, 500, "full ", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* old = Named("UpgradeRewardCount");
    // The button of the previous case has the same name, so it must go before Named and Press can
    // find the new one.
    if (old != nullptr) engine::DestroyImmediate(old);
    // An empty map and a balance of zero undo the previous case; without them SetProfile would add
    // on top of its result.
    PlayerMan::Instance()->player.upgradeCountMap.emplace();
    PlayerMan::Instance()->AddDiamonds(-PlayerMan::Instance()->GetDiamonds(), "test");
    sdk->ClearCalls();
    SetProfile(c.count, c.diamonds);
    UpgradeItem* item = MakeItem(UpgradeType::RewardCount, {0.0f, 0.0f});
    EXPECT_EQ(Face(item), c.face);
    EXPECT_EQ(item->lblLevel->text, std::to_string(c.count) + "级");
    EXPECT_EQ(item->lblName->text, "更多奖励");
    if (*c.price != '\0') {
      EXPECT_EQ(item->lblDiamond->text, c.price);
    }
    // Only the full state blocks the button; one that is short of diamonds must stay pressable to
    // offer the video.
    EXPECT_EQ(item->gameObject()->GetComponent<engine::Button>()->interactable, std::string(c.face) != "full ");

    Press("UpgradeRewardCount");
    if (c.videos > 0) {
      PlayVideo(c.watchVideo);
      // Gives the reward time to arrive, and the button time to refresh, before the results are
      // read.
      RunFor(1.0f);
    }
    EXPECT_EQ(sdk->CallsTo("showRewardVideoAd").size(), c.videos);
    EXPECT_EQ(PlayerMan::Instance()->GetUpgradeCount(UpgradeType::RewardCount), c.countAfter);
    // Checked apart from the value in memory, to show that the purchase was saved and not just
    // applied.
    EXPECT_EQ(StoredCount(Stored()), c.countAfter);
    EXPECT_EQ(Stored().diamonds, c.diamondsAfter);
    EXPECT_EQ(Face(item), c.faceAfter);
    EXPECT_EQ(item->lblLevel->text, std::to_string(c.countAfter) + "级");
    EXPECT_EQ(AnimTriggers(item).size(), c.anims);
    if (c.anims > 0) {
      EXPECT_TRUE(Shown(item->ndAnim));
    }
  }
}

// A purchase on one button is a change of the balance that every other button hears.
TEST_F(UpgradeItemTest, APurchaseRefreshesTheOtherButtonsThroughTheDiamondEvent) {
  // 100 diamonds cover the first price of either button but not both, so buying one must make the
  // other unaffordable.
  SetProfile(0, 100);
  UpgradeItem* reward = MakeItem(UpgradeType::RewardCount, {-170.0f, 0.0f});
  UpgradeItem* length = MakeItem(UpgradeType::PencilAdd, {170.0f, 0.0f});
  EXPECT_EQ(Face(length), "diamond affordable ");
  EXPECT_EQ(length->lblName->text, "更高长度");

  Press("UpgradeRewardCount");
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 0);
  EXPECT_EQ(Face(reward), "video ");
  EXPECT_EQ(Face(length), "video ") << "the other button shows it can no longer be paid";
  // The second button changed its face only because of the balance; its own count must not move.
  EXPECT_EQ(PlayerMan::Instance()->GetUpgradeCount(UpgradeType::PencilAdd), 0);

  // A gain elsewhere (a claim, the wheel) turns it back.
  PlayerMan::Instance()->AddDiamonds(100, "test");
  EXPECT_EQ(Face(length), "diamond affordable ");
}

// Destroyed buttons no longer listen, and a video that ends after its button went buys nothing.
TEST_F(UpgradeItemTest, AVideoThatEndsAfterTheButtonIsGoneBuysNothing) {
  // With no diamonds the first price of 100 is out of reach, so the press requests a video.
  SetProfile(0, 0);
  UpgradeItem* item = MakeItem(UpgradeType::RewardCount, {0.0f, 0.0f});
  Press("UpgradeRewardCount");
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  // Destroyed between the request and the end of the video, so the completion arrives with no
  // button left to credit.
  engine::DestroyImmediate(item->gameObject());
  PlayVideo(true);
  RunFor(1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetUpgradeCount(UpgradeType::RewardCount), 0);
  // Sends the balance change with the button gone; a listener left behind would run on a destroyed
  // item here.
  PlayerMan::Instance()->AddDiamonds(100, "test");  // nobody left to refresh
}

}  // namespace
}  // namespace brevo
