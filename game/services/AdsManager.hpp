#pragma once
// Decides when an advert may show and asks the SDK to show it: the bottom banner, interstitials
// between levels (rationed per place and by short global cool-downs) and rewarded videos. Passes
// the SDK's advert callbacks to the one listener, sends the interstitial analytics and pauses the
// game's audio while a full-screen advert is up.
#include "game/bridge/INativeAdCallbacks.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/services/AdPlaceInfo.hpp"
#include "game/services/AdsPlace.hpp"
#include "game/services/IAdListener.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace brevo {

class AdsManager : public PersistentSingleton<AdsManager>, public INativeAdCallbacks {
 public:
  // Quiet time after any interstitial start and after any video end.
  static constexpr std::int64_t MIN_GAP_MILLIS = 4999;
  // Interstitials stay off this long after a rewarded video closes.
  static constexpr std::int64_t DISABLE_AFTER_VIDEO_SECONDS = 10;
  static constexpr const char* INTERSTITIAL_PLACEMENT = "default";

  // Builds the place table; no interstitial can show during the first interval after this.
  void Init(int adInterval);
  void SetAdInterval(int seconds);
  void SetAdListener(IAdListener* listener);

  void ShowBannerAd(const std::string& placement);
  void RemoveBannerAd(const std::string& placement);
  bool IsShowBannerAds(const std::string& placement);

  bool IsInterstitialAdReady(const std::string& placement);
  // True when an interstitial was started; endCallback then runs when it finishes.
  bool ShowInterstitial(AdsPlace place, std::function<void()> endCallback = {});
  bool IsInterstitialDisabled() const;
  void DisableInterstitialWithTime(std::int64_t seconds);
  void EnabledInterstitial(bool e) { enabledInterstitialAd = e; }
  void SetInterstitialShowed(AdsPlace place);

  bool IsRewardVideoReady();
  void ShowRewardVideoAd(const std::string& placement);

  // The native advert slot, as the banner: shown ("showNativeAd" with the placement and the
  // offsets x, y in screen pixels) only when the SDK says it is not showing already; removed
  // ("removeNativeAd") without asking.
  bool IsShowNativeAd(const std::string& placement);
  void ShowNativeAd(const std::string& placement, int x, int y);
  void RemoveNativeAd(const std::string& placement);

  // Name of a place in analytics ("pass", ...; "default" for anything else).
  static std::string GetAdsPlaceName(AdsPlace place);
  // The enumeration member's name, for log lines ("Pass", ...).
  static std::string GetAdsPlaceMemberName(AdsPlace place);

  // Registers with the bridge for the SDK's advert callbacks.
  void SingletonInit() override;

  // SDK callbacks, delivered by NativeCallBack.
  void OnAdStart() override;
  void OnAdFinished(const std::string& payload) override;
  void OnShowVideoAdBegin() override;
  void OnVideoAdFinished(const std::string& payload) override;
  void OnShowVideoAdEnd() override;

  void PauseAudio();
  void ResumeAudio();

  // Read-only views for the game's views and for tests.
  const std::map<AdsPlace, AdPlaceInfo>& adPlaces() const { return adPlaceMap; }
  bool interstitialEnabled() const { return enabledInterstitialAd; }
  bool audioPaused() const { return canResume; }

 private:
  static std::int64_t Now();
  IAdListener* Listener() const;
  void TrackBoth(const std::string& event, AdsPlace place, bool withGame);

  std::map<AdsPlace, AdPlaceInfo> adPlaceMap;
  IAdListener* adListener = nullptr;
  // Set when the listener is a scene component: its handle tells whether it still lives.
  std::weak_ptr<const void> adListenerLife;
  bool adListenerIsObject = false;
  std::int64_t disableInterstitialTime = 0;
  std::int64_t lastInterstitialTime = 0;
  std::int64_t lastRewardedTime = 0;
  AdsPlace currentPlace = static_cast<AdsPlace>(0);
  bool enabledInterstitialAd = true;
  std::function<void()> interstitialFinishAction;
  bool canResume = false;
};

}  // namespace brevo
