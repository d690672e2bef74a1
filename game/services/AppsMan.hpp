#pragma once
// The family frame's manager of the running game: selecting it (resource and scene prefixes,
// interstitial interval), counting entries, picking a game to promote, the start-up login and
// play-count analytics, and the server configuration that can change the intervals.
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/AppName.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/services/PromCfg.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brevo {

class AppsMan : public PersistentSingleton<AppsMan> {
 public:
  static constexpr int WATCH_ADS_DIAMONDS = 300;

  // Once at start-up: intervals, advert places, promoted games, login event, server configuration.
  void Init();
  void SelectApp(AppName app);

  static std::string GetAppPrefix(AppName app) { return AppPrefix(app); }
  std::string GetCurrentAppPrefix() const { return AppPrefix(currentApp); }
  AppName GetCurrentName() const { return currentApp; }

  int GetAdsInterval(AppName app) const;
  static int GetAdsDefaultInterval() { return AppState::Instance()->DefaultAdsInterval; }
  void UpdateAdsInterval();

  // Among the games least selected in this process (other than excludeAppName), one of the highest
  // priority, drawn at random. Undefined with no candidate: the first entry of the list is returned
  // then (an empty PromCfg for None when the list is empty).
  PromCfg GetRandomPromCfg(AppName excludeAppName) const;
  const std::vector<PromCfg>& GetAppConfigs() const { return promCfgs; }

  static void LogAppAction(const std::string& actionName, AppName app);
  // Sends the play-count event; called when the app goes to the background.
  void FlushTrackLog();

  void OnAppExited(AppName app);
  void OnAppEntered(AppName app);

  void RequestServerCfg();
  // A server-configuration request is on its way (sent and not yet answered or failed).
  bool IsServerCfgPending() const { return serverCfgPending; }

  int GetDiamonds() const;
  int GetWatchAdsDiamonds() const { return currentApp == AppName::Brevo ? WATCH_ADS_DIAMONDS : 0; }
  // For this game only, through the gate the set-up installed (Injected<IRewardVideoGate>).
  void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction);

  static bool IsChinese();
  bool IsCrossOpened() const { return crossOpened; }
  static bool IsUnion() { return false; }

  int PlayedCount(AppName app) const;

  // The frame's zero value until the loading scene selects a game.
  AppName currentApp = AppName::Taverly;
  int currentPlayCount = 0;
  std::map<std::string, int> adsIntervalMap;
  std::vector<PromCfg> promCfgs;
  bool crossOpened = false;
  std::map<AppName, int> playedCountMap;

 private:
  void OnServerResponse(bool ok, const std::string& text);

  bool inited = false;
  bool serverCfgPending = false;
};

}  // namespace brevo
