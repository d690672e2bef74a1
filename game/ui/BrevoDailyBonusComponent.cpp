/*
 * Fills a seven-slot reward calendar from the config tables and the profile, then pays the current
 * day's entry once. InitWith picks that entry into curConfig, and the claim path pays from it
 * later without reading the tables again. A claim runs from ClaimClicked, directly or through
 * ClaimAfterVideo, to PopupClaimReward, and ends in the callback made by FinishClaim. The flags
 * claimed and claiming guard that path. Callbacks that may outlive the dialog hold a handle and
 * look it up again when they run.
 */
#include "game/ui/BrevoDailyBonusComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoDailyBonusItemComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <utility>

namespace brevo {

void BrevoDailyBonusComponent::Register() {
  using C = BrevoDailyBonusComponent;
  engine::ComponentRegistry::Register<C>("BrevoDailyBonusComponent")
      .Field("btnClaim", &C::btnClaim)
      .Field("lblDoubleTips", &C::lblDoubleTips)
      .Field("toggle", &C::toggle)
      .Field("lblTitle", &C::lblTitle)
      .Field("dailyBonusNodes", &C::dailyBonusNodes);
  engine::ButtonHandlers::Register("BrevoDailyBonusComponent.ClaimClicked", &C::ClaimClicked);
  engine::ButtonHandlers::Register("BrevoDailyBonusComponent.CloseClicked", &C::CloseClicked);
}

std::int32_t BrevoDailyBonusComponent::CurrentDayOf(std::int32_t consecutiveLoginDays) {
  // The remainder is 0 on every seventh day, so 14 gives 0 and is shown as day 7, while 10 gives
  // 3. In C++ a negative count leaves a remainder of zero or below, which the same test catches.
  const std::int32_t day = consecutiveLoginDays % DAY_COUNT;
  return day <= 0 ? DAY_COUNT : day;
}

void BrevoDailyBonusComponent::CreateAndPop() {
  auto* dlg = dialog_parts::Instantiate<BrevoDailyBonusComponent>(AppState::Instance()->GamePrefix + TEMPLATE,
                                                                  "BrevoDailyBonusComponent");
  if (dlg == nullptr) return;
  // Filled before it is popped up, so the dialog never appears with the template's own texts and
  // slots.
  dlg->InitWith();
  dlg->Popup();
}

void BrevoDailyBonusComponent::InitWith() {
  ConfigMan* tables = ConfigMan::Instance();
  tables->ReplaceConfig();
  // This copies the list, so the skin records attached below go into the dialog's own entries and
  // not into the shared table.
  configs = tables->dailyBonusList;
  for (DailyBonusConfig& day : configs) {
    if (day.type == ItemType::SKIN) day.skinConfig = tables->GetSkinConfig(day.extra);
  }
  PlayerMan* profile = PlayerMan::Instance();
  const std::int32_t today = profile->CurrentDay();
  // Compared with >= and not ==, so a day number that falls back, say from 20 to 19, still counts
  // as claimed.
  const bool claimedToday = profile->player.lastClaimDailyBonusDay >= today;
  const std::int32_t currentDay = CurrentDayOf(profile->player.consecutiveLoginDays);
  claimed = claimedToday;
  if (engine::Button* button = btnClaim.Get()) button->interactable = !claimedToday;
  engine::Log::Info("consecutiveDay:{},dailyBonusNodes length:{},currentDayClaimed:{}", currentDay,
                    dailyBonusNodes.size(), claimedToday ? "True" : "False");
  for (std::int32_t i = 1; i <= DAY_COUNT; ++i) {
    engine::Log::Info("initUI:{}", i);
    const auto index = static_cast<std::size_t>(i - 1);
    // The template may wire fewer nodes than DAY_COUNT; a missing one reads as null and skips its
    // slot, while the remaining days are still filled.
    engine::GameObject* node = index < dailyBonusNodes.size() ? dailyBonusNodes[index].Get() : nullptr;
    if (node == nullptr) {
      engine::Log::Warn("daily bonus node is null:{}", i);
      continue;
    }
    auto* slot = node->GetComponent<BrevoDailyBonusItemComponent>();
    if (slot == nullptr) {
      engine::Log::Warn("daily bonus controller is null:{}", i);
      continue;
    }
    if (index >= configs.size()) {
      // The loader asks for seven days; a shorter table leaves the rest of the calendar blank.
      engine::Log::Error("daily bonus has no entry for day:{}", i);
      continue;
    }
    const DailyBonusConfig& entry = configs[index];
    bool slotClaimed = i < currentDay;
    // Days before the current one show as claimed, the current one follows the profile, and later
    // ones stay open. With currentDay 3 and nothing claimed today, slots 1 and 2 are marked and 3
    // to 7 are not.
    if (i == currentDay) {
      slotClaimed = claimedToday;
      // ClaimClicked and ClaimAfterVideo pay from this entry, so what is paid is what the current
      // slot shows.
      curConfig = entry;
    }
    slot->InitWith(entry, i, i == currentDay, slotClaimed);
  }
  // Tells the same two kinds apart as ClaimAfterVideo does; keep both tests alike, or the tip will
  // promise something other than what is paid.
  const bool gift = curConfig.type == ItemType::SKIN || curConfig.type == ItemType::EGG_SKIN;
  dialog_parts::SetTerm(lblDoubleTips, gift ? "watch_ads_win_gifts" : "watch_ads_double");
  dialog_parts::SetTerm(lblTitle, "daily_bonus_title");
}

void BrevoDailyBonusComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoDailyBonusComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void BrevoDailyBonusComponent::PopupClaimReward(const ItemConfig& config, std::function<void()> callback) {
  StoreMan::Instance()->PopupRewardItemDlg(config, REWARD_NAME, std::move(callback));
}

void BrevoDailyBonusComponent::SetClaimed() {
  // Sets the profile and the flag together: the profile keeps the day across dialogs, and the flag
  // stops further presses and late video answers in this one.
  PlayerMan* profile = PlayerMan::Instance();
  profile->SetLastClaimDailyBonusDay(profile->CurrentDay());
  claimed = true;
}

std::function<void()> BrevoDailyBonusComponent::FinishClaim() {
  // The reward is credited by then even when the dialog went with its scene, so the day is
  // recorded in any case: otherwise the same day could be claimed twice.
  engine::Handle<BrevoDailyBonusComponent> self(this);
  return [self] {
    if (BrevoDailyBonusComponent* dlg = self.Get()) {
      // Recorded before Close, which takes the dialog down, and followed by a return so that the
      // profile is not written a second time below.
      dlg->SetClaimed();
      dlg->Close();
      return;
    }
    PlayerMan* profile = PlayerMan::Instance();
    profile->SetLastClaimDailyBonusDay(profile->CurrentDay());
  };
}

void BrevoDailyBonusComponent::ClaimClicked() {
  // Played before the guard, so a press that is turned away still clicks.
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // A press while a claim is on its way would pay the day twice.
  if (claimed || claiming) return;
  // Set before either path starts. Only an unwatched video clears it again; on the other paths it
  // holds until the dialog closes.
  claiming = true;
  engine::Toggle* doubled = toggle.Get();
  // A template without the toggle counts as toggle off and gives the plain, single reward.
  if (doubled == nullptr || !doubled->isOn) {
    PopupClaimReward(curConfig.CreateItemCfg(), FinishClaim());
    return;
  }
  // The answer comes after the video, when this dialog may have gone with its scene.
  engine::Handle<BrevoDailyBonusComponent> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo(VIDEO_NAME, [self](bool watched) {
    BrevoDailyBonusComponent* dlg = self.Get();
    if (dlg == nullptr || dlg->claimed) return;
    if (!watched) {
      dlg->claiming = false;  // the day is still there to claim
      return;
    }
    dlg->ClaimAfterVideo();
  });
}

void BrevoDailyBonusComponent::ClaimAfterVideo() {
  ItemConfig item = curConfig.CreateItemCfg();
  std::function<void()> finish = FinishClaim();
  if (curConfig.type == ItemType::SKIN || curConfig.type == ItemType::EGG_SKIN) {
    // Two dialogs in a row: the skin first, then the diamonds once the skin's callback runs. The
    // day is recorded as soon as the diamonds dialog has been requested, without waiting for it to
    // close. The lambda needs only its copy of finish, as PopupClaimReward is static, so it works
    // without the dialog.
    PopupClaimReward(item, [finish] {
      PopupClaimReward(ItemConfig{ItemType::DIAMOND, SKIN_DAY_VIDEO_DIAMONDS, "icon_coin", std::nullopt, false}, {});
      finish();
    });
    return;
  }
  // Doubles the local item only: a count of 50 is paid as 100 while curConfig keeps 50.
  item.count *= 2;
  PopupClaimReward(item, finish);
}

void BrevoDailyBonusComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
