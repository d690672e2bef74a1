#pragma once
// Decides which offer follows a level. It counts the results of the process and runs two sets of
// checks: CheckAutoPopup before a run (a notice for every expired trial skin, otherwise the daily
// bonus from level 3 on, once per day number) and TryShowPassPopup after a won level's claim (the
// key chest room once three keys are stored, otherwise a video offer at most every other result:
// the least shown of the free trial skin and the lucky wheel). Each video offer may be shown
// MaxPopCount times in a cycle; once every offer declines, the cycle ends, and more than
// PopupResetLimit results later a new one begins. Nothing here is stored.
//
//   if (!PopupMan::Instance()->TryShowPassPopup([](bool) { next(); })) next();
//
// The pitfall: an entry point that returns true has opened a dialog and runs its completion action
// later, once, when the offer is over; one that returns false never runs it.
#include "game/data/ConfigRecords.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brevo {

// One video offer and how often it was shown in the current cycle.
struct WatchAdsEntity {
  using Callback = std::function<void(bool)>;
  // Tries to show the offer; true when a dialog opened, which later tells the callback whether
  // the video was watched.
  using CheckAction = std::function<bool(Callback)>;

  WatchAdsEntity(std::int32_t c, CheckAction action) : checkAction(std::move(action)), count(c) {}

  CheckAction checkAction;
  std::int32_t count = 0;
};

class PopupMan : public PersistentSingleton<PopupMan> {
 public:
  using Callback = WatchAdsEntity::Callback;

  static constexpr const char* SKIN_OFFER = "skin";
  static constexpr const char* WHEEL_OFFER = "box";
  // Stored keys that open the key chest room.
  static constexpr std::int32_t BOX_KEY_COUNT = 3;

  // Sets up the offer table: "box" (the wheel) and "skin" (the free trial skin), both unshown.
  void SingletonInit() override;

  // One more level result, won or lost.
  void AddResultCount() { ++resultCount; }

  // Before a run: the expired trials' notices, or else the daily bonus.
  void CheckAutoPopup();
  // A notice for every trial skin whose time is up, each offering to keep the skin for a video;
  // true when at least one opened.
  bool CheckExpiredSkin();
  // The daily bonus, past DailyBonusOpenLevel and not yet claimed today; true when it opened.
  bool CheckDailyBonus();
  // After a won level: the key chest room, or a video offer when it is due. True when a dialog
  // opened; the callback then runs once the offer is over.
  bool TryShowPassPopup(Callback callback);
  // With BOX_KEY_COUNT stored keys: spends them and opens the key chest room; closeAction runs
  // when the room has closed. True when it opened.
  bool CheckAndShowBox(std::function<void()> closeAction = nullptr);
  // Tries the offers, least shown first; the first that opens ends the search.
  bool CheckMinPopDialog(Callback callback);
  // A new cycle, with every count at 0, more than PopupResetLimit results after the last one ran
  // out.
  void TryResetPopCount();
  // The free 12-hour trial of a skin for a video.
  bool CheckWatchAdsGetSkin(Callback callback);
  // The lucky wheel for a video.
  bool CheckWatchAdsOpenBox(Callback callback);

  // A skin chosen uniformly (the engine's random source) among those that are not reward-only,
  // not owned and not on trial; none when no skin is left.
  std::optional<SkinConfig> GetRandomSkinConfig() const;

  // Results that must pass between two video offers.
  std::int32_t currentStep = 2;
  // resultCount when a video offer was last tried.
  std::int32_t lastPopCount = 0;
  std::int32_t resultCount = 0;
  // resultCount when every offer first declined in this cycle; 0 while they have not.
  std::int32_t allPopedResult = 0;
  std::map<std::string, WatchAdsEntity> watchAdsMap;
  // The entries of watchAdsMap, tried in this order once sorted by count.
  std::vector<WatchAdsEntity*> watchAdsList;

 private:
  // The offer's entry; nullptr when the table lacks it (then it is shown without a limit).
  WatchAdsEntity* Entry(const char* offer);
};

}  // namespace brevo
