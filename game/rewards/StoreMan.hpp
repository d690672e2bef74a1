#pragma once
// The one gate through which the game shows rewarded videos and pays the standard rewards. A
// feature asks for a video with a reward name and a result action; StoreMan, as the advertising
// manager's listener, follows the video and reports true (watched to the end) or false to the
// feature 0.5 s after the video closed. One video at a time: a newer request replaces the pending
// action. It also grants skins, chest rewards and reward items, and draws the random claim
// multiplier and the random diamond amount, shown through the slot roll.
#include "game/data/ConfigRecords.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/services/IAdListener.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace brevo {

class StoreMan : public PersistentSingleton<StoreMan>, public IAdListener {
 public:
  // Diamonds for a video watched without a result action.
  static constexpr std::int32_t WATCH_ADS_DIAMONDS = 500;
  // Price of a random skin unlock.
  static constexpr std::int32_t RANDOM_COST_DIAMONDS = 1500;
  // From the end of a video to the delivery of its result, on the tween clock.
  static constexpr float RESULT_DELAY_SECONDS = 0.5f;
  // Reason prefix of diamonds paid for a video.
  static constexpr const char* REWARD_VIDEO_REASON = "reward_video_";

  // Makes this the advertising manager's listener; running it again only re-registers.
  void Init();

  // Shows a rewarded video when one is ready; resultAction (may be empty) hears whether it was
  // watched. With none ready it hears false at once.
  void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction = {});

  // IAdListener.
  void OnShowVideoAdBegin() override;
  void OnRewardedVideoFinished(bool rewarded) override;
  void OnShowVideoAdEnd() override;
  void OnInterstitialAdEnd(const std::string& channelName) override;

  // Pays a watched video: analytics, the profile's count, then the pending action (or, without
  // one, the diamonds of GetWatchAdsDiamonds).
  void OnRewardedVideoRewarded();

  std::int32_t GetWatchAdsDiamonds() const { return WATCH_ADS_DIAMONDS; }
  std::int32_t GetRandomCostDiamonds() const { return RANDOM_COST_DIAMONDS; }

  // Owned and in use, with the analytics event "ClaimSkin".
  void ClaimSkin(const SkinConfig& skinCfg);
  // A chest of the key chest room: diamonds or a skin (never a trial); other types grant nothing.
  void ClaimBoxReward(const BoxConfig& boxConfig);
  // A reward item; d doubles diamonds and makes a trial skin a lasting one. The callback runs last,
  // whatever the type.
  void ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName, bool d,
                       const std::function<void()>& callback = {});

  // Shows the item in the reward popup ("+count"); when the popup closes, whatever its result,
  // claims it with ClaimItemReward(itemCfg, rewardName, false, callback).
  void PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                          std::function<void()> callback = {});
  void PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                          std::function<void()> callback = {});

  // The multiplied claim: the multiplier is drawn first, then the video is offered; after a
  // watched video the slot roll shows it and callback(multi) runs when the roll has closed. An
  // unwatched video gives callback(0) and no roll.
  void CheckAndGetRandomMulti(const std::string& name, std::function<void(std::int32_t)> callback);
  // Random diamonds for a video: drawn first; after a watched video the slot roll shows the amount,
  // then the reward popup, and the diamonds are credited when it closes (callback is not called
  // then). An unwatched video gives callback() alone.
  void CheckAndGetRandomDiamonds(const std::string& name, std::function<void()> callback);

  // Read-only views for tests and diagnostics.
  const std::string& GetRewardVideoName() const { return rewardVideoName; }
  bool IsRewarded() const { return isRewarded; }
  bool HasPendingAction() const { return static_cast<bool>(watchAdsAction); }

 private:
  void DeliverVideoResult();
  // Hands the result to the pending action, if any, clearing it first; whether there was one.
  bool TakeAction(bool watched);
  // The reward popup with "diamond_2" and "+count"; count diamonds credited when it closes.
  static void PopupDiamondsDlg(std::int32_t count, const std::string& reason);

  // The name of the last request, sent with analytics and used in diamond reasons.
  std::string rewardVideoName;
  // The result action of the video now running; cleared once called.
  std::function<void(bool)> watchAdsAction;
  // Whether the SDK reported the running video as watched to the end.
  bool isRewarded = false;
};

}  // namespace brevo
