#include "game/rewards/StoreMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/IRewardDialogs.hpp"
#include "game/services/AdsManager.hpp"
#include "game/util/Utils.hpp"

#include <string>
#include <utility>
#include <vector>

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

bool StoreMan::TakeAction(bool watched) {
  if (!watchAdsAction) return false;
  // Cleared before the call: the action may well ask for the next video.
  auto action = std::move(watchAdsAction);
  watchAdsAction = nullptr;
  action(watched);
  return true;
}

void StoreMan::DeliverVideoResult() {
  if (isRewarded) {
    OnRewardedVideoRewarded();
    return;
  }
  TakeAction(false);
}

void StoreMan::OnRewardedVideoRewarded() {
  const AnalyticsParams params{{"name", rewardVideoName}, {"game", AppState::Instance()->CurrentGameName}};
  AnalyseManager* analytics = AnalyseManager::Instance();
  analytics->TrackEvent("WatchRVSource", params, false);
  analytics->TrackEvent("WatchRVSource", params, true);
  PlayerMan::Instance()->AddRewardedAdCount();
  if (TakeAction(true)) return;
  PopupDiamondsDlg(WATCH_ADS_DIAMONDS, REWARD_VIDEO_REASON + rewardVideoName);
}

void StoreMan::PopupDiamondsDlg(std::int32_t count, const std::string& reason) {
  RewardDialogs().PopGetItem(Utils::GetSpriteFrame("UI", "diamond_2"), "+" + std::to_string(count),
                                 [count, reason](bool) {
                                   engine::Log::Info("StoreMan diamonds:{} reason:{}", count, reason);
                                   PlayerMan::Instance()->AddDiamonds(count, reason, "none", 0, true);
                                 });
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
    case ItemType::DIAMOND: {
      const std::int32_t count = d ? itemCfg.count * 2 : itemCfg.count;
      engine::Log::Info("StoreMan diamonds:{} reason:{}", count, rewardName);
      PlayerMan::Instance()->AddDiamonds(count, rewardName, "", 0, true);
      break;
    }
    default:
      break;
  }
  if (callback) callback();
}

void StoreMan::PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                                  std::function<void()> callback) {
  engine::SpritePtr sprite;
  if (const std::optional<SpriteRef> ref = itemCfg.GetSprite()) {
    sprite = Utils::GetSpriteFrame(ref->atlas, ref->name, true);
  }
  RewardDialogs().PopGetItem(std::move(sprite), "+" + std::to_string(itemCfg.count),
                                 [itemCfg, rewardName, callback = std::move(callback)](bool) {
                                   StoreMan::Instance()->ClaimItemReward(itemCfg, rewardName, false, callback);
                                 });
}

void StoreMan::PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                                  std::function<void()> callback) {
  PopupRewardItemDlg(itemCfg, rewardName, std::move(callback));
}

namespace {
template <std::size_t N>
std::vector<std::int32_t> RangeOf(const std::array<std::int32_t, N>& range) {
  return {range.begin(), range.end()};
}
}  // namespace

void StoreMan::CheckAndGetRandomMulti(const std::string& name, std::function<void(std::int32_t)> callback) {
  const std::int32_t multi = GameMan::Instance()->GetPassWinMulti();
  CheckAndShowRewardVideo(name, [multi, callback = std::move(callback)](bool watched) {
    if (!watched) {
      if (callback) callback(0);
      return;
    }
    RewardDialogs().PopLuckySpin(multi, RangeOf(Constant::MultiClaimRange), [multi, callback] {
      if (callback) callback(multi);
    });
  });
}

void StoreMan::CheckAndGetRandomDiamonds(const std::string& name, std::function<void()> callback) {
  const std::int32_t diamondsCount = GameMan::Instance()->GetDiamondsMulti();
  CheckAndShowRewardVideo(name, [diamondsCount, name, callback = std::move(callback)](bool watched) {
    if (!watched) {
      if (callback) callback();
      return;
    }
    RewardDialogs().PopLuckySpin(diamondsCount, RangeOf(Constant::MultiDiamondsRange), [diamondsCount, name] {
      PopupDiamondsDlg(diamondsCount, REWARD_VIDEO_REASON + name);
    });
  });
}

}  // namespace brevo
