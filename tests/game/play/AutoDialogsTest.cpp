#include "game/play/AutoDialogs.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/frame/TTEventSubscription.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/BrevoBoxItemComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/util/Utils.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevo {
namespace {

using Names = std::vector<std::string>;

// The bot in the game scene as built, with the shipped templates and tables, on the desktop SDK
// (short videos, always ready unless a test says otherwise). A dialog is opened as the game opens
// it: when the game view of a level is ready, before the run.
class AutoDialogsTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
    ShowDialogs();
    engine::Localization::Get().SetLanguage("Chinese");
    UseSdk(AdReadiness::Always);
    AppsMan::Instance()->SelectApp(AppName::Brevo);
    StoreMan::Instance()->Init();
    engine().scenes().RegisterScene("Brevo_GameScene", BrevoGameScene::BuildScene);
    // Only the dialogs a test opens itself stand between its runs: today's bonus is claimed and
    // the scheduler's video offers are further apart than any test plays.
    // (Set on the profile itself: a claim through PlayerMan also counts a login day.)
    PlayerMan::Instance()->player.lastClaimDailyBonusDay = PlayerMan::Instance()->CurrentDay();
    PopupMan::Instance()->currentStep = 1000;
    engine().scenes().AddSceneLoadedListener([this](engine::Scene&) {
      if (!openOnLoad || ++loads < openOnLoadNumber) return;
      auto open = std::move(openOnLoad);
      openOnLoad = nullptr;
      diamondsBefore = PlayerMan::Instance()->GetDiamonds();
      open();
    });
    // What the player holds once the last dialog has gone, before anything else can spend it.
    TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogClosed, TTListenerSelector([this](const TTEvent&) {
      if (!DialogManager::Instance()->HasDialog()) diamondsAfterDialogs = PlayerMan::Instance()->GetDiamonds();
    }));
  }

  void UseSdk(AdReadiness ads) {
    DesktopSdkSettings settings;
    settings.ads = ads;
    settings.adSeconds = 0.2f;
    AndroidUtils::SetSdk(std::make_unique<DesktopSdk>(settings));
    sdk = nullptr;  // the recording SDK is gone
  }

  // The bot on that level; with a short time-out the level is left soon after its run starts, so
  // that its line (and what the dialogs before the run did) is printed without playing it through.
  AutoPlayer* Play(int level, float levelTimeout = 300.0f, int lastLevel = 0) {
    PlayerMan::Instance()->ForceSetLevel(level);
    AutoPlayer::Options options;
    options.firstLevel = level;
    options.lastLevel = lastLevel > 0 ? lastLevel : level;
    options.levelTimeout = levelTimeout;
    AutoPlayer* bot = AutoPlayer::Install(options);
    bot->output = [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); };
    engine().scenes().LoadScene("Brevo_GameScene");
    return bot;
  }
  BrevoGameView* View() { return BrevoGameView::InScene(&engine().scenes().activeScene()); }
  // Runs until the bot has quit (false when it never does), calling each on every frame.
  bool RunUntilQuit(int maxFrames, const std::function<void()>& each = {}) {
    for (int i = 0; i < maxFrames && !engine().quitRequested(); ++i) {
      Step();
      if (each) each();
    }
    return engine().quitRequested();
  }
  Names DialogsOf(const nlohmann::json& line) const { return line.at("dialogs").get<Names>(); }

  std::function<void()> openOnLoad;
  int openOnLoadNumber = 1;  // the scene load (1: the first) that opens it
  int loads = 0;
  std::int32_t diamondsBefore = 0;
  std::int32_t diamondsAfterDialogs = -1;
  std::vector<nlohmann::json> lines;
};

// From level 3 on the game itself offers today's bonus before the run.
TEST_F(AutoDialogsTest, TheBotClaimsTheDailyBonusDoubledByAVideo) {
  PlayerMan::Instance()->player.lastClaimDailyBonusDay = 0;  // today's not yet claimed
  DailyBonusConfig today;
  TTEventSubscription seen;
  seen.Listen(AppConstant::DialogPoped, TTListenerSelector([&](const TTEvent&) {
    engine::GameObject* top = DialogManager::Instance()->dialogs().back();
    if (auto* daily = top->GetComponent<BrevoDailyBonusComponent>()) {
      today = daily->curConfig;
      diamondsBefore = PlayerMan::Instance()->GetDiamonds();
    }
  }));
  Play(3, 2.0f);
  ASSERT_TRUE(RunUntilQuit(3000));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"DailyRewardView", "GetItemView"}));
  EXPECT_EQ(Stored().lastClaimDailyBonusDay, PlayerMan::Instance()->CurrentDay()) << "the claim is stored";
  // A new profile is on day 1, a day of diamonds.
  ASSERT_EQ(today.type, ItemType::DIAMOND);
  EXPECT_EQ(diamondsAfterDialogs - diamondsBefore, 2 * today.count) << "doubled by the video";
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
}

// A dialog before a run belongs to the flow after the level before it: its line shows it.
TEST_F(AutoDialogsTest, ADialogBeforeTheNextRunIsReportedWithTheLevelBefore) {
  openOnLoadNumber = 2;  // the game view of the second level
  openOnLoad = [] {
    PlayerMan::Instance()->player.lastClaimDailyBonusDay = 0;
    BrevoDailyBonusComponent::CreateAndPop();
  };
  Play(3, 300.0f, 4);
  ASSERT_TRUE(RunUntilQuit(60 * 100));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["won"], true);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"ResultView", "DailyRewardView", "GetItemView"}));
  EXPECT_EQ(DialogsOf(lines[1]), (Names{"ResultView"}));
  EXPECT_EQ(engine().exitCode(), 0);
}

// The wheel offer as the scheduler makes it: the chest picture for a video, then the wheel.
TEST_F(AutoDialogsTest, TheBotTakesTheWheelOfferSpinsAndClosesTheWheelOnceThePrizeIsCredited) {
  std::optional<bool> wheeled;
  openOnLoad = [&] {
    GetItemComponent::CreateAndPopWatchAds(Utils::GetSpriteFrame("UI", "box_2"), "", "open", 1.5f, "open_box",
                                           [&](bool watched) {
                                             if (watched) BrevoWheelComponent::CreateAndPop(nullptr, [&](bool w) { wheeled = w; });
                                           },
                                           "open_chest");
  };
  Play(1, 2.0f);
  // The prize as the wheel last held it: what it credits when the prize popup closes.
  RewardConfig prize;
  bool prizePopupOverWheel = false;
  ASSERT_TRUE(RunUntilQuit(6000, [&] {
    auto* wheel = engine::FindObjectOfType<BrevoWheelComponent>();
    if (!wheel) return;
    prize = wheel->wheelConfig;
    const auto open = DialogManager::Instance()->dialogs();
    if (!open.empty() && open.back()->name() == "GetItemView") prizePopupOverWheel = true;
  }));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"BoxView", "WheelView", "GetItemView"}));
  ASSERT_TRUE(wheeled.has_value()) << "the wheel never closed";
  EXPECT_TRUE(*wheeled) << "closed after its prize";
  EXPECT_TRUE(prizePopupOverWheel);
  if (prize.type == ItemType::DIAMOND) {
    EXPECT_EQ(diamondsAfterDialogs - diamondsBefore, prize.count);
  } else {
    ASSERT_TRUE(prize.skinConfig);
    EXPECT_TRUE(PlayerMan::Instance()->HasSkin(prize.skinConfig->id));
  }
}

// The free trial skin offer as the scheduler makes it: the skin for a video, then its popup.
TEST_F(AutoDialogsTest, TheBotTakesTheFreeTrialSkinOffer) {
  const std::optional<SkinConfig> skin = PopupMan::Instance()->GetRandomSkinConfig();
  ASSERT_TRUE(skin);
  std::optional<bool> heard;
  openOnLoad = [&] {
    const SpriteRef ref = skin->GetSprite();
    GetItemComponent::CreateAndPopWatchAds(
        Utils::GetSpriteFrame(ref.atlas, ref.name, true), "limit_skin_title", "free_title", 1.0f, "pass_free_skin",
        [&heard, ref, id = skin->id](bool watched) {
          heard = watched;
          if (!watched) return;
          PlayerMan* profile = PlayerMan::Instance();
          profile->SetSkinTime(id);
          profile->SetClaimedSkin(id);
          profile->SetCurrentSkinId(id);
          GetItemComponent::CreateAndPop(Utils::GetSpriteFrame(ref.atlas, ref.name, true), "get_limit_skin", nullptr);
        },
        "open_box");
  };
  Play(1, 2.0f);
  ASSERT_TRUE(RunUntilQuit(3000));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"BoxView", "GetItemView"}));
  EXPECT_EQ(heard, std::optional<bool>(true)) << "the watch button, not the close button";
  EXPECT_TRUE(PlayerMan::Instance()->IsExperienceSkin(skin->id));
  EXPECT_EQ(PlayerMan::Instance()->GetCurrentSkinId(), skin->id);
}

// After a plain claim of the fifth level with the skin progress full, the game opens the skin
// unlock and then the chest room: the bot takes the skin by video and opens all nine chests.
TEST_F(AutoDialogsTest, AfterTheFifthLevelTheBotTakesTheSkinUnlockAndOpensEveryChest) {
  PlayerMan* profile = PlayerMan::Instance();
  profile->SetSkinPercent(0.8f);
  profile->AddDiamonds(200, "test");  // the first reward upgrade
  Play(5);
  std::int32_t waitingSkin = 0;
  ASSERT_TRUE(RunUntilQuit(60 * 100, [&] {
    if (profile->player.waitSkinId != 0) waitingSkin = profile->player.waitSkinId;
  }));
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json& line = lines[0];
  ASSERT_EQ(line["won"], true) << line.dump();
  EXPECT_EQ(DialogsOf(line), (Names{"ResultView", "SkinUnlock", "GetItemView", "ChestRoom"})) << line.dump();
  EXPECT_EQ(line["upgrades"].get<Names>(), (Names{"RewardCount"})) << "bought before the run";
  ASSERT_NE(waitingSkin, 0);
  EXPECT_TRUE(profile->HasSkin(waitingSkin)) << "the skin unlock's video was watched";
  EXPECT_EQ(GameMan::Instance()->unlockBoxCount, 9) << "every chest opened";
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 6);
  EXPECT_EQ(engine().exitCode(), 0);
}

// With no video to be had the offer cannot be taken: the bot leaves it by its close button.
TEST_F(AutoDialogsTest, AnOfferThatNeverClosesIsLeftByItsCloseButton) {
  UseSdk(AdReadiness::Never);
  std::optional<bool> heard;
  openOnLoad = [&] {
    GetItemComponent::CreateAndPopWatchAds(Utils::GetSpriteFrame("UI", "box_2"), "", "open", 1.5f, "open_box",
                                           [&](bool watched) { heard = watched; }, "open_chest");
  };
  Play(1, 2.0f);
  RunFor(AutoDialogs::STUCK_SECONDS - 1.0f, DT);
  EXPECT_FALSE(heard.has_value()) << "left before its time";
  ASSERT_TRUE(RunUntilQuit(1000));
  EXPECT_EQ(heard, std::optional<bool>(false));
  EXPECT_TRUE(engine::Log::Captured("AutoPlayer: dialog BoxView did not close in 30 s, pressing btnBoxClose"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"BoxView"}));
}

// A dialog the table does not know: closed by its ok button, with a warning, and reported.
TEST_F(AutoDialogsTest, AnUnknownDialogIsClosedByItsOkButtonWithAWarning) {
  test::TempDir root;
  const std::filesystem::path file = root.path() / "BotDialogs/Prefabs/OddView.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"name": "OddView", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "NoticeComponent"}],
    "children": [{"name": "btnOddOk", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]},
      {"type": "Image"}, {"type": "Button", "onClick": "NoticeComponent.OkClicked"}]}]})";
  engine::Resources::AddSearchRoot(root.path().string());
  openOnLoad = [] {
    engine::GameObject* odd = engine::Resources::Instantiate("BotDialogs/Prefabs/OddView");
    ASSERT_NE(odd, nullptr);
    DialogManager::Instance()->Popup(odd);
  };
  Play(1, 2.0f);
  ASSERT_TRUE(RunUntilQuit(3000));
  EXPECT_TRUE(engine::Log::Captured("AutoPlayer: dialog OddView is not one the bot knows, pressing btnOddOk"));
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(DialogsOf(lines[0]), (Names{"OddView"}));
}

// Each row names a shipped template, and every button it presses is in that template or in the
// parts the dialog builds from templates of their own (the chests of the chest room).
TEST_F(AutoDialogsTest, EveryRowNamesAShippedTemplateAndItsButtons) {
  engine::GameObject* chest =
      engine::Resources::Instantiate(AppState::Instance()->GamePrefix + BrevoBoxItemComponent::TEMPLATE);
  ASSERT_NE(chest, nullptr);
  for (const AutoDialogs::Row& row : AutoDialogs::Table()) {
    SCOPED_TRACE(row.dialog);
    const std::string path = row.dialog;
    // Most templates are under the game's prefix; the slot roll and the settings by path alone.
    const std::string prefixed = AppState::Instance()->GamePrefix + path;
    const char* const json[] = {".json", nullptr};
    const std::string resolved = engine::Resources::Resolve(prefixed, json).empty() ? path : prefixed;
    engine::GameObject* dialog = engine::Resources::Instantiate(resolved);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(AutoDialogs::Find(dialog->name()), &row) << "its root is named after the template";
    std::vector<const char*> names(row.buttons.begin(), row.buttons.end());
    names.push_back(row.escape);
    for (const char* name : names) {
      if (name == nullptr) continue;
      engine::GameObject* found = FindBelow(dialog, name);
      if (found == nullptr) found = FindBelow(chest, name);
      EXPECT_TRUE(found && found->GetComponent<engine::Button>()) << name;
    }
    engine::DestroyImmediate(dialog);
  }
  engine::DestroyImmediate(chest);
}

}  // namespace
}  // namespace brevo
