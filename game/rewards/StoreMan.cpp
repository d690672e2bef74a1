#include "game/rewards/StoreMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/services/AdsManager.hpp"

#include <utility>

namespace brevo {

void StoreMan::Init() { AdsManager::Instance()->SetAdListener(this); }

void StoreMan::CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) {
  rewardVideoName = rewardName;
  AdsManager* ads = AdsManager::Instance();
  if (ads->IsRewardVideoReady()) {
    watchAdsAction = std::move(resultAction);
    ads->ShowRewardVideoAd(gameObject()->name());
  } else if (resultAction) {
    resultAction(false);
  }
}

void StoreMan::OnShowVideoAdBegin() {
  engine::Log::Info("OnShowVideoAdBegin");
  isRewarded = false;
}

void StoreMan::OnRewardedVideoFinished(bool rewarded) {
  engine::Log::Info("OnRewardedVideoFinished:{}", rewarded ? "True" : "False");
  isRewarded = rewarded;
}

void StoreMan::OnShowVideoAdEnd() {
  engine::Log::Info("OnShowVideoAdEnd");
  engine::Tweens::DelayedCall(RESULT_DELAY_SECONDS, [this] { DeliverVideoResult(); })->SetTarget(gameObject());
}

void StoreMan::OnInterstitialAdEnd(const std::string& /*channelName*/) {}

void StoreMan::DeliverVideoResult() {
  if (isRewarded) {
    OnRewardedVideoRewarded();
    return;
  }
  if (watchAdsAction) {
    // Cleared before the call: the action may well ask for the next video.
    auto action = std::move(watchAdsAction);
    watchAdsAction = nullptr;
    action(false);
  }
}

void StoreMan::OnRewardedVideoRewarded() {
  const AnalyticsParams params{{"name", rewardVideoName}, {"game", AppConstant::CurrentGameName}};
  AnalyseManager* analytics = AnalyseManager::Instance();
  analytics->TrackEvent("WatchRVSource", params, false);
  analytics->TrackEvent("WatchRVSource", params, true);
  PlayerMan::Instance()->AddRewardedAdCount();
  if (watchAdsAction) {
    auto action = std::move(watchAdsAction);
    watchAdsAction = nullptr;
    action(true);
    return;
  }
  // TODO: show the item dialog ("diamond_2" of GamePrefix + "UI", "+500") and credit the diamonds
  // when it closes, once the reward dialogs exist. Until then the watched reward is paid at once.
  const std::string reason = REWARD_VIDEO_REASON + rewardVideoName;
  engine::Log::Warn("StoreMan reward dialog not built yet; credited {} diamonds at once, reason:{}",
                    WATCH_ADS_DIAMONDS, reason);
  PlayerMan::Instance()->AddDiamonds(WATCH_ADS_DIAMONDS, reason, "none", 0, true);
}

void StoreMan::ClaimSkin(const SkinConfig& skinCfg) {
  PlayerMan* player = PlayerMan::Instance();
  player->SetClaimedSkin(skinCfg.id);
  player->SetCurrentSkinId(skinCfg.id);
  AnalyseManager::Instance()->TrackEvent("ClaimSkin", {{"skinId", std::to_string(skinCfg.id)}}, false);
}

void StoreMan::ClaimBoxReward(const BoxConfig& boxConfig) {
  switch (boxConfig.type) {
    case ItemType::DIAMOND:
      PlayerMan::Instance()->AddDiamonds(boxConfig.count, "box_reward", "", 0, true);
      break;
    case ItemType::SKIN:
      if (boxConfig.skinConfig) {
        ClaimSkin(*boxConfig.skinConfig);
      } else {
        engine::Log::Warn("StoreMan ClaimBoxReward skin chest without a skin");
      }
      break;
    default:
      break;
  }
}

void StoreMan::ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, bool d,
                               const std::function<void()>& callback) {
  switch (itemCfg.type) {
    case ItemType::SKIN:
      if (itemCfg.skinConfig) {
        ClaimSkin(*itemCfg.skinConfig);
        if (itemCfg.experienceSkin && !d) PlayerMan::Instance()->SetSkinTime(itemCfg.skinConfig->id);
      } else {
        engine::Log::Warn("StoreMan ClaimItemReward skin item without a skin, reward:{}", rewardName);
      }
      break;
    case ItemType::DIAMOND:
      PlayerMan::Instance()->AddDiamonds(d ? itemCfg.count * 2 : itemCfg.count, rewardName, "", 0, true);
      break;
    default:
      break;
  }
  if (callback) callback();
}

}  // namespace brevo
