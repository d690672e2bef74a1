#pragma once
// The player's one persistent record. The fields are the members of the stored JSON, in the order
// they are stored (see PlayerInfoJson).
#include "game/data/ConfigEnums.hpp"
#include "game/data/ConfigReader.hpp"

#include <nlohmann/ordered_map.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brevo {

// Maps keep the order in which entries were added (and the stored order of a loaded profile), so
// that loading and writing back a profile reproduces its text.
template <class K, class V>
using ProfileMap = nlohmann::ordered_map<K, V>;

// The range of every number of the profile. A loaded profile is brought into it (RepairRanges) and
// every change stays inside it, saturating at the ends, so no later sum or increment can overflow.
// Counters and money not named here run 0..INT32_MAX.
struct ProfileRanges {
  static constexpr std::int32_t MAX_LEVEL = LevelTableRanges::MAX_ID;
  // skinMap and skinTimeMap keys; with at most one entry per key this also caps their size.
  static constexpr std::int32_t MAX_SKIN_ID = static_cast<std::int32_t>(SkinTableRanges::MAX_ROWS);
  // keyCollectedMap keys run 1..MAX_LEVEL; a player collects one key every few levels.
  static constexpr std::size_t MAX_KEY_LEVELS = 100'000;
  static constexpr std::int32_t MAX_UPGRADES = static_cast<std::int32_t>(UpgradeTableRanges::MAX_STEPS);
  // createDt and trial expiries, local-clock ms: the end of year 9999, so that differences of two
  // times stay inside 64 bits.
  static constexpr std::int64_t MAX_TIME = 253'402'300'799'999;
};

struct PlayerInfo {
  std::int32_t level = 1;
  std::int32_t diamonds = 0;
  bool rated = false;
  bool guided = false;
  std::int32_t currentSkinId = 1;
  std::int32_t interstitialAdCount = 0;
  std::int32_t rewardedAdCount = 0;
  std::int64_t createDt = 0;                                       // local-clock ms
  std::optional<ProfileMap<std::int32_t, std::int64_t>> skinTimeMap;  // trial skin -> expiry (local-clock ms)
  std::int32_t currentKeyCount = 0;
  std::optional<ProfileMap<std::int32_t, bool>> keyCollectedMap;  // level -> its key was collected
  std::optional<ProfileMap<std::int32_t, bool>> skinMap;          // false: owned once, withdrawn
  std::optional<ProfileMap<ItemType, std::int32_t>> itemMap;
  std::int32_t randomSkinCount = 0;
  bool skinGuided = false;
  std::int32_t lastLoginDay = 0;
  std::int32_t consecutiveLoginDays = 1;
  std::int32_t lastClaimDailyBonusDay = 0;
  std::int32_t mysteryBoxProgress = 0;
  std::string groupName;
  bool clickedSkin = false;
  std::optional<ProfileMap<UpgradeType, std::int32_t>> upgradeCountMap;
  float skinPercent = 0.0f;  // 0..1 towards waitSkinId
  std::int32_t waitSkinId = 0;

  // Created now, with the four maps absent (what a stored profile lacking them reads as).
  PlayerInfo();

  // A new player's profile: skin 1 owned, every map present.
  static PlayerInfo CreateDefault();
  // Gives a loaded profile the maps it lacks; a present skin map is kept as it is.
  static void FixPlayer(PlayerInfo& player);
  // Brings every member into ProfileRanges; a current or waiting skin must be one of the first
  // `skinCount` skins. One note per member repaired, saying what was found and what it is now.
  static std::vector<std::string> RepairRanges(PlayerInfo& player, std::int32_t skinCount);
};

}  // namespace brevo
