#include "game/data/PlayerInfo.hpp"

#include "game/util/Utils.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace brevo {
namespace {

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

using Notes = std::vector<std::string>;

template <class I>
void Clamp(const char* name, I& value, I lo, I hi, Notes& notes) {
  if (value >= lo && value <= hi) return;
  const I fixed = std::clamp(value, lo, hi);
  notes.push_back(fmt::format("member \"{}\" {} is outside {} to {}, now {}", name, value, lo, hi, fixed));
  value = fixed;
}

// A skin of the table, or `none` (1 for the current skin, 0 for "no skin waiting").
void SkinOrNone(const char* name, std::int32_t& id, std::int32_t skinCount, std::int32_t none, Notes& notes) {
  if (id == none || (id >= 1 && id <= skinCount)) return;
  notes.push_back(fmt::format("member \"{}\" {} names no skin (1 to {}), now {}", name, id, skinCount, none));
  id = none;
}

// Keeps the entries whose key is in lo..hi, at most maxEntries of them, in their order, and brings
// each value into vlo..vhi. Built anew rather than erased from: erasing from the middle of an
// ordered map moves everything after it.
template <class K, class V>
void RepairMap(const char* name, std::optional<ProfileMap<K, V>>& map, K lo, K hi, std::size_t maxEntries, V vlo,
               V vhi, Notes& notes) {
  static_assert(std::is_integral_v<K>, "enumeration keys are checked when they are read");
  if (!map) return;
  ProfileMap<K, V> kept;
  std::size_t outside = 0, over = 0, clamped = 0;
  for (const auto& [key, value] : *map) {
    if (key < lo || key > hi) {
      ++outside;
    } else if (kept.size() >= maxEntries) {
      ++over;
    } else {
      const V fixed = std::clamp(value, vlo, vhi);
      clamped += fixed != value;
      kept.ProfileMap<K, V>::Container::emplace_back(key, fixed);
    }
  }
  if (outside > 0) {
    notes.push_back(fmt::format("member \"{}\": {} entries with keys outside {} to {} left out", name, outside,
                                static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi)));
  }
  if (over > 0) {
    notes.push_back(fmt::format("member \"{}\": {} entries past the first {} left out", name, over, maxEntries));
  }
  if (clamped > 0) {
    notes.push_back(fmt::format("member \"{}\": {} values outside {} to {} brought into it", name, clamped, vlo, vhi));
  }
  if (outside + over + clamped > 0) *map = std::move(kept);
}

// The maps keyed by an enumeration hold one entry per member at most; only their values can be out.
template <class K>
void ClampValues(const char* name, std::optional<ProfileMap<K, std::int32_t>>& map, std::int32_t lo, std::int32_t hi,
                 Notes& notes) {
  if (!map) return;
  for (auto& [key, value] : *map) {
    if (value >= lo && value <= hi) continue;
    const std::int32_t fixed = std::clamp(value, lo, hi);
    notes.push_back(fmt::format("member \"{}\" key {} {} is outside {} to {}, now {}", name,
                                static_cast<std::int32_t>(key), value, lo, hi, fixed));
    value = fixed;
  }
}

}  // namespace

PlayerInfo::PlayerInfo() : createDt(Utils::GetCurrentTime()) {}

PlayerInfo PlayerInfo::CreateDefault() {
  PlayerInfo p;
  p.skinMap.emplace();
  (*p.skinMap)[1] = true;
  p.itemMap.emplace();
  p.skinTimeMap.emplace();
  p.keyCollectedMap.emplace();
  p.upgradeCountMap.emplace();
  return p;
}

void PlayerInfo::FixPlayer(PlayerInfo& player) {
  if (!player.skinMap) {
    player.skinMap.emplace();
    (*player.skinMap)[1] = true;
  }
  if (!player.skinTimeMap) player.skinTimeMap.emplace();
  if (!player.keyCollectedMap) player.keyCollectedMap.emplace();
  if (!player.upgradeCountMap) player.upgradeCountMap.emplace();
}

std::vector<std::string> PlayerInfo::RepairRanges(PlayerInfo& p, std::int32_t skinCount) {
  using R = ProfileRanges;
  skinCount = std::clamp(skinCount, 1, R::MAX_SKIN_ID);
  Notes notes;
  Clamp("level", p.level, 1, R::MAX_LEVEL, notes);
  Clamp("diamonds", p.diamonds, 0, INT_MAX32, notes);
  SkinOrNone("currentSkinId", p.currentSkinId, skinCount, 1, notes);
  Clamp("interstitialAdCount", p.interstitialAdCount, 0, INT_MAX32, notes);
  Clamp("rewardedAdCount", p.rewardedAdCount, 0, INT_MAX32, notes);
  Clamp<std::int64_t>("createDt", p.createDt, 0, R::MAX_TIME, notes);
  RepairMap<std::int32_t, std::int64_t>("skinTimeMap", p.skinTimeMap, 1, R::MAX_SKIN_ID, R::MAX_SKIN_ID, 0,
                                        R::MAX_TIME, notes);
  Clamp("currentKeyCount", p.currentKeyCount, 0, INT_MAX32, notes);
  RepairMap<std::int32_t, bool>("keyCollectedMap", p.keyCollectedMap, 1, R::MAX_LEVEL, R::MAX_KEY_LEVELS, false,
                                true, notes);
  RepairMap<std::int32_t, bool>("skinMap", p.skinMap, 1, R::MAX_SKIN_ID, R::MAX_SKIN_ID, false, true, notes);
  ClampValues("itemMap", p.itemMap, 0, INT_MAX32, notes);
  Clamp("randomSkinCount", p.randomSkinCount, 0, INT_MAX32, notes);
  Clamp("lastLoginDay", p.lastLoginDay, 0, INT_MAX32, notes);
  Clamp("consecutiveLoginDays", p.consecutiveLoginDays, 1, INT_MAX32, notes);
  Clamp("lastClaimDailyBonusDay", p.lastClaimDailyBonusDay, 0, INT_MAX32, notes);
  Clamp("mysteryBoxProgress", p.mysteryBoxProgress, 0, INT_MAX32, notes);
  ClampValues("upgradeCountMap", p.upgradeCountMap, 0, R::MAX_UPGRADES, notes);
  if (!std::isfinite(p.skinPercent)) {
    notes.push_back(fmt::format("member \"skinPercent\" {} is not a number, now 0", p.skinPercent));
    p.skinPercent = 0.0f;
  }
  Clamp("skinPercent", p.skinPercent, 0.0f, 1.0f, notes);
  SkinOrNone("waitSkinId", p.waitSkinId, skinCount, 0, notes);
  return notes;
}

}  // namespace brevo
