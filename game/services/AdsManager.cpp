#include "game/services/AdsManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/NativeBridge.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AdReturnInfo.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

namespace {
AndroidUtils& Sdk() { return *AndroidUtils::Instance(); }
}  // namespace

std::int64_t AdsManager::Now() { return Utils::GetCurrentTime(); }

void AdsManager::SingletonInit() { NativeBridge::Get().SetAdCallbacks(this, LifeToken()); }

void AdsManager::Init(int adInterval) {
  const std::int64_t now = Now();
  for (int key = 1; key <= ADS_PLACE_COUNT; ++key) {
    adPlaceMap[static_cast<AdsPlace>(key)] = AdPlaceInfo{adInterval * 1000, now};
  }
}

void AdsManager::SetAdInterval(int seconds) {
  for (auto& [place, info] : adPlaceMap) info.interval = seconds * 1000;
}

void AdsManager::SetAdListener(IAdListener* listener) {
  adListener = listener;
  const auto* object = dynamic_cast<const engine::Object*>(listener);
  adListenerIsObject = object != nullptr;
  adListenerLife = object ? object->LifeToken() : std::weak_ptr<const void>{};
}

IAdListener* AdsManager::Listener() const {
  if (adListenerIsObject && adListenerLife.expired()) return nullptr;
  return adListener;
}

void AdsManager::ShowBannerAd(const std::string& placement) {
  if (!IsShowBannerAds(placement)) Sdk().CallStatic("showBannerAd", {placement});
}

void AdsManager::RemoveBannerAd(const std::string& placement) { Sdk().CallStatic("removeBannerAd", {placement}); }

bool AdsManager::IsShowBannerAds(const std::string& placement) {
  return Sdk().CallStaticReturnInt("isShowBannerAd", {placement}) > 0;
}

bool AdsManager::IsInterstitialAdReady(const std::string& placement) {
  return Sdk().CallStaticReturnInt("isInterstitialAdReady", {placement}) > 0;
}

bool AdsManager::ShowInterstitial(AdsPlace place, std::function<void()> endCallback) {
  if (!enabledInterstitialAd || IsInterstitialDisabled()) return false;
  auto it = adPlaceMap.find(place);
  if (it == adPlaceMap.end()) {
    engine::Log::Warn("AdsManager showInterstitial unknown place:{}", static_cast<int>(place));
    return false;
  }
  AdPlaceInfo& info = it->second;
  const std::string member = GetAdsPlaceMemberName(place);
  const std::int64_t now = Now();
  engine::Log::Info("AdsManager showInterstitial place:{}, interval:{},current interval:{}", member, info.interval,
                    now - info.lastShowTime);
  if (now - info.lastShowTime < info.interval) return false;
  if (!IsInterstitialAdReady(INTERSTITIAL_PLACEMENT)) {
    TrackBoth("WatchISNotPrepared", place, false);
    engine::Log::Info("AdsManager showInterstitial place:{}, ad not ready", member);
    return false;
  }
  if (now - lastInterstitialTime <= MIN_GAP_MILLIS) {
    engine::Log::Info("AdsManager showInterstitial interval less than 5 seconds");
    return false;
  }
  if (now - lastRewardedTime <= MIN_GAP_MILLIS) {
    engine::Log::Info("AdsManager showInterstitial rewarded video disable interstitial 5 seconds");
    return false;
  }
  info.lastShowTime = now;
  engine::Log::Info("AdsManager showInterstitial place:{} showed", member);
  lastInterstitialTime = now;
  currentPlace = place;
  TrackBoth("WatchISSourceStart", place, true);
  enabledInterstitialAd = false;
  interstitialFinishAction = std::move(endCallback);
  Sdk().CallStatic("showInterstitalAd", {std::string(INTERSTITIAL_PLACEMENT)});
  return true;
}

bool AdsManager::IsInterstitialDisabled() const { return disableInterstitialTime - Now() > 0; }

void AdsManager::DisableInterstitialWithTime(std::int64_t seconds) { disableInterstitialTime = Now() + seconds * 1000; }

void AdsManager::SetInterstitialShowed(AdsPlace place) {
  auto it = adPlaceMap.find(place);
  if (it == adPlaceMap.end()) {
    engine::Log::Warn("AdsManager SetInterstitialShowed unknown place:{}", static_cast<int>(place));
    return;
  }
  it->second.lastShowTime = Now();
}

bool AdsManager::IsRewardVideoReady() { return Sdk().CallStaticReturnInt("isRewardVideoReady") > 0; }

void AdsManager::ShowRewardVideoAd(const std::string& placement) {
  if (!IsRewardVideoReady()) return;
  enabledInterstitialAd = false;
  Sdk().CallStatic("showRewardVideoAd", {placement});
}

bool AdsManager::IsShowNativeAd(const std::string& placement) {
  return Sdk().CallStaticReturnInt("isShowNativeAd", {placement}) > 0;
}

void AdsManager::ShowNativeAd(const std::string& placement, int x, int y) {
  if (IsShowNativeAd(placement)) return;
  Sdk().CallStatic("showNativeAd", {placement, x, y});
}

void AdsManager::RemoveNativeAd(const std::string& placement) { Sdk().CallStatic("removeNativeAd", {placement}); }

std::string AdsManager::GetAdsPlaceName(AdsPlace place) {
  switch (place) {
    case AdsPlace::Pass: return "pass";
    case AdsPlace::Home: return "home";
    case AdsPlace::BackGround: return "background";
    case AdsPlace::Refresh: return "refresh";
  }
  return "default";
}

std::string AdsManager::GetAdsPlaceMemberName(AdsPlace place) {
  switch (place) {
    case AdsPlace::Pass: return "Pass";
    case AdsPlace::Home: return "Home";
    case AdsPlace::BackGround: return "BackGround";
    case AdsPlace::Refresh: return "Refresh";
  }
  return std::to_string(static_cast<int>(place));
}

void AdsManager::TrackBoth(const std::string& event, AdsPlace place, bool withGame) {
  AnalyticsParams params{{"name", GetAdsPlaceName(place)}};
  if (withGame) params.emplace_back("game", AppState::Instance()->CurrentGameName);
  AnalyseManager* analytics = AnalyseManager::Instance();
  analytics->TrackEvent(event, params, false);
  analytics->TrackEvent(event, params, true);
}

void AdsManager::OnAdStart() { PauseAudio(); }

void AdsManager::OnAdFinished(const std::string& payload) {
  const InterstitialReturnInfo info = InterstitialReturnInfo::FromPayload(payload);
  engine::Log::Info("channel :{} show interstitial ads finished", info.channelName);
  if (IAdListener* listener = Listener()) listener->OnInterstitialAdEnd(info.channelName);
  if (interstitialFinishAction) {
    // Cleared before the call: the action may well ask for the next advert.
    auto action = std::move(interstitialFinishAction);
    interstitialFinishAction = nullptr;
    action();
  }
  if (auto it = adPlaceMap.find(currentPlace); it != adPlaceMap.end()) it->second.lastShowTime = Now();
  TrackBoth("WatchISSourceEnd", currentPlace, true);
  enabledInterstitialAd = true;
  ResumeAudio();
}

void AdsManager::OnShowVideoAdBegin() {
  engine::Log::Info("AdsManager OnShowVideoAdBegin");
  if (IAdListener* listener = Listener()) {
    engine::Log::Info("AdsManager OnShowVideoAdBegin 2");
    listener->OnShowVideoAdBegin();
  }
  PauseAudio();
}

void AdsManager::OnVideoAdFinished(const std::string& payload) {
  engine::Log::Info("NativeCallBack OnVideoAdFinished");
  const VideoReturnInfo info = VideoReturnInfo::FromPayload(payload);
  if (IAdListener* listener = Listener()) listener->OnRewardedVideoFinished(!info.isSkipped);
}

void AdsManager::OnShowVideoAdEnd() {
  engine::Log::Info("AdsManager OnShowVideoAdEnd");
  if (IAdListener* listener = Listener()) listener->OnShowVideoAdEnd();
  enabledInterstitialAd = true;
  DisableInterstitialWithTime(DISABLE_AFTER_VIDEO_SECONDS);
  lastRewardedTime = Now();
  ResumeAudio();
}

void AdsManager::PauseAudio() {
  canResume = false;
  AudioPlayer* audio = AudioPlayer::Instance();
  // Only the effects switch decides; the music setting is not consulted.
  if (!audio->IsEffectOn()) return;
  canResume = true;
  audio->StopAllEffects();
  audio->PauseMusics();
}

void AdsManager::ResumeAudio() {
  if (canResume) AudioPlayer::Instance()->ResumeMusics();
  canResume = false;
}

}  // namespace brevo
