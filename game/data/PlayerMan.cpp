#include "game/data/PlayerMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/DiamondsUpdate.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>
#include <limits>

namespace brevo {
namespace {

constexpr std::int64_t TRIAL_MILLIS = 43'200'000;  // twelve hours
constexpr std::int64_t DAY_MILLIS = 86'400'000;

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

// a + b held to lo..hi: money and counters stop at their ends instead of overflowing.
std::int32_t Saturated(std::int32_t a, std::int32_t b, std::int32_t lo = 0, std::int32_t hi = INT_MAX32) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, lo, hi));
}

// The skins a current or waiting skin may name: the loaded table's, or any a table may hold.
std::int32_t SkinCount() {
  const std::size_t loaded = ConfigMan::Instance()->skinConfigs.size();
  return static_cast<std::int32_t>(loaded > 0 ? loaded : SkinTableRanges::MAX_ROWS);
}

template <class Map, class K>
auto ValueOr(const Map& map, const K& key, decltype(map->begin()->second) fallback) {
  if (!map) return fallback;
  auto it = map->find(key);
  return it == map->end() ? fallback : it->second;
}

}  // namespace

std::string PlayerMan::BackupKey() { return std::string(PLAYER_KEY) + "_unreadable"; }

void PlayerMan::InitData() {
  if (inited) return;
  inited = true;
  const std::string text = engine::KeyValueStore::Get().GetString(PLAYER_KEY, "");
  if (text.empty()) {
    player = PlayerInfo::CreateDefault();
    return;
  }
  std::string reason;
  std::vector<std::string> dropped;
  std::vector<std::string> reset;
  std::optional<PlayerInfo> loaded = PlayerInfoJson::Read(text, &reason, &dropped, &reset);
  if (!loaded) {
    engine::Log::Error("player profile unreadable, starting a new one; old text kept under {}: {}",
                       KeepText(text), reason);
    player = PlayerInfo::CreateDefault();
    return;
  }
  PlayerInfo::FixPlayer(*loaded);
  const std::vector<std::string> repaired = PlayerInfo::RepairRanges(*loaded, SkinCount());
  // What was repaired stays recoverable from the text, which the first change overwrites.
  if (!reset.empty() || !dropped.empty() || !repaired.empty()) {
    const std::string kept = KeepText(text);
    for (const std::string& member : reset) {
      engine::Log::Warn("player profile member reset to its default; old text kept under {}: {}", kept, member);
    }
    for (const std::string& entry : dropped) {
      engine::Log::Warn("player profile entry left out; old text kept under {}: {}", kept, entry);
    }
    LogRepaired(repaired, kept);
  }
  player = std::move(*loaded);
}

void PlayerMan::CheckSkinsOfTable() {
  if (!inited) return;
  const std::vector<std::string> repaired = PlayerInfo::RepairRanges(player, SkinCount());
  if (repaired.empty()) return;
  const std::string stored = engine::KeyValueStore::Get().GetString(PLAYER_KEY, "");
  LogRepaired(repaired, stored.empty() ? "(nothing stored)" : KeepText(stored));
}

void PlayerMan::LogRepaired(const std::vector<std::string>& repaired, const std::string& kept) {
  for (const std::string& note : repaired) {
    engine::Log::Warn("player profile member repaired into range; old text kept under {}: {}", kept, note);
  }
}

// The text stays under the profile key too until the first change overwrites it; the backup keeps
// it past that. A different, older backup is not overwritten.
std::string PlayerMan::KeepText(const std::string& text) {
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  std::string key = BackupKey();
  if (store.HasKey(key) && store.GetString(key) != text) {
    key += "_" + std::to_string(Utils::GetCurrentTime());
  }
  store.SetString(key, text);
  return key;
}

bool PlayerMan::FlushToStorage() {
  return engine::KeyValueStore::Get().SetString(PLAYER_KEY, PlayerInfoJson::Write(player));
}

void PlayerMan::Publish(const char* eventName) { TTEventDispatcher::Instance()->DispatchEvent(eventName); }

void PlayerMan::SetRated() {
  player.rated = true;
  FlushToStorage();
}

std::int32_t PlayerMan::GetLevel() const { return player.level; }

void PlayerMan::SetLevel(std::int32_t level) {
  level = std::min(level, ProfileRanges::MAX_LEVEL);
  if (level <= player.level) return;
  player.level = level;
  FlushToStorage();
}

void PlayerMan::ForceSetLevel(std::int32_t level) {
  player.level = std::clamp(level, 1, ProfileRanges::MAX_LEVEL);
  FlushToStorage();
}

void PlayerMan::AddInterstitialAdCount() {
  player.interstitialAdCount = Saturated(player.interstitialAdCount, 1);
  FlushToStorage();
}

void PlayerMan::AddRewardedAdCount() {
  player.rewardedAdCount = Saturated(player.rewardedAdCount, 1);
  FlushToStorage();
}

void PlayerMan::AddDiamonds(std::int32_t diamonds, const std::string& reason, const std::string& /*buyItemName*/,
                            std::int32_t /*buyItemCount*/, bool hasAudio) {
  if (diamonds > 0 && reason.empty()) engine::Log::Error("error addDiamonds unknown reason:{}", reason);
  // A spend past the balance is the caller's to prevent; only the ends of the type are held here.
  player.diamonds = Saturated(player.diamonds, diamonds, std::numeric_limits<std::int32_t>::min());
  FlushToStorage();
  TTEventDispatcher::Instance()->DispatchEvent(
      Constant::UpdateDiamonds, std::make_shared<DiamondsUpdate>(player.diamonds, diamonds, hasAudio));
}

std::int32_t PlayerMan::GetDiamonds() const { return player.diamonds; }

bool PlayerMan::HasSkin(std::int32_t id) const { return ValueOr(player.skinMap, id, false); }

std::int32_t PlayerMan::GetCurrentSkinId() const { return player.currentSkinId; }

void PlayerMan::SetCurrentSkinId(std::int32_t id) {
  if (id == player.currentSkinId) return;
  player.currentSkinId = id;
  FlushToStorage();
  Publish(Constant::UpdateSkin);
}

void PlayerMan::SetClaimedSkin(std::int32_t id) {
  if (!player.skinMap) player.skinMap.emplace();
  (*player.skinMap)[id] = true;
  AnalyseManager::Instance()->TrackEvent("OwnedSkin", {{"count", std::to_string(player.skinMap->size())}}, false);
  FlushToStorage();
}

void PlayerMan::RemoveClaimedSkin(std::int32_t id) {
  if (!player.skinMap) player.skinMap.emplace();
  (*player.skinMap)[id] = false;
  FlushToStorage();
}

std::int32_t PlayerMan::GetItemCount(ItemType type) const { return ValueOr(player.itemMap, type, 0); }

bool PlayerMan::UseItem(ItemType type) {
  const std::int32_t stock = GetItemCount(type);
  if (stock <= 0) return false;
  SetItem(type, stock - 1);
  return true;
}

void PlayerMan::AddItem(ItemType type, std::int32_t count) { SetItem(type, Saturated(GetItemCount(type), count)); }

void PlayerMan::SetItem(ItemType type, std::int32_t count) {
  if (!player.itemMap) player.itemMap.emplace();
  (*player.itemMap)[type] = count;
  FlushToStorage();
  Publish(Constant::UpdateItem);
}

void PlayerMan::SetSkinTime(std::int32_t skinId) {
  if (!player.skinTimeMap) player.skinTimeMap.emplace();
  (*player.skinTimeMap)[skinId] = Utils::GetCurrentTime() + TRIAL_MILLIS;
  FlushToStorage();
}

std::int64_t PlayerMan::GetSkinTime(std::int32_t skinId) const {
  return ValueOr(player.skinTimeMap, skinId, std::int64_t{0});
}

bool PlayerMan::IsExperienceSkin(std::int32_t skinId) const {
  if (!player.skinTimeMap) return false;
  auto it = player.skinTimeMap->find(skinId);
  return it != player.skinTimeMap->end() && it->second > Utils::GetCurrentTime();
}

void PlayerMan::ClearExperienceSkin(std::int32_t skinId) {
  if (player.skinTimeMap) player.skinTimeMap->erase(skinId);
  RemoveClaimedSkin(skinId);
}

void PlayerMan::SetGuided(bool guided) {
  player.guided = guided;
  FlushToStorage();
}

void PlayerMan::AddKeyCollectedLevel(std::int32_t level) {
  if (!player.keyCollectedMap) player.keyCollectedMap.emplace();
  (*player.keyCollectedMap)[level] = true;
  FlushToStorage();
}

bool PlayerMan::IsKeyColledted(std::int32_t level) const { return ValueOr(player.keyCollectedMap, level, false); }

void PlayerMan::AddCurrentKeyCount() {
  player.currentKeyCount = Saturated(player.currentKeyCount, 1);
  FlushToStorage();
}

void PlayerMan::SetCurrentKeyCount(std::int32_t count) {
  player.currentKeyCount = count;
  FlushToStorage();
}

void PlayerMan::ReduceCurrentKeyCount() {
  player.currentKeyCount = Saturated(player.currentKeyCount, -1);
  FlushToStorage();
}

void PlayerMan::AddRandomSkinCount() {
  player.randomSkinCount = Saturated(player.randomSkinCount, 1);
  FlushToStorage();
}

// A stored creation time far before any clock counts as the longest time ago rather than wrapping.
std::int64_t PlayerMan::GetRegisterDay() const {
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(Utils::GetCurrentTime(), player.createDt, &elapsed)) {
    elapsed = std::numeric_limits<std::int64_t>::max();
  }
  return elapsed / DAY_MILLIS + 1;
}

std::int32_t PlayerMan::CurrentDay() const { return Utils::GetDayByTs(Utils::GetCurrentTime()); }

std::int32_t PlayerMan::CheckConsecutiveLoginDay(bool claimed) {
  const std::int32_t today = CurrentDay();
  if (today < player.lastLoginDay) {
    engine::Log::Error(
        "consecutive login day error, today is smaller than lastLoginDay, maybe you have adjust the time.");
  } else if (today != player.lastLoginDay && claimed) {
    player.consecutiveLoginDays = Saturated(player.consecutiveLoginDays, 1);
  }
  player.lastLoginDay = today;
  if (player.consecutiveLoginDays <= 0) player.consecutiveLoginDays = 1;
  engine::Log::Info("player.consecutiveLoginDays:{}", player.consecutiveLoginDays);
  FlushToStorage();
  return player.consecutiveLoginDays;
}

void PlayerMan::SetLastClaimDailyBonusDay(std::int32_t day) {
  player.lastClaimDailyBonusDay = day;
  player.consecutiveLoginDays = Saturated(player.consecutiveLoginDays, 1);
  FlushToStorage();
}

void PlayerMan::SetMysteryBoxProgress(std::int32_t progress) {
  player.mysteryBoxProgress = progress;
  FlushToStorage();
}

void PlayerMan::ResetMysteryBoxProgress() { SetMysteryBoxProgress(0); }

void PlayerMan::AddUpgradeCount(UpgradeType type) {
  if (!player.upgradeCountMap) player.upgradeCountMap.emplace();
  const std::int32_t count = Saturated(GetUpgradeCount(type), 1, 0, ProfileRanges::MAX_UPGRADES);
  (*player.upgradeCountMap)[type] = count;
  FlushToStorage();
}

std::int32_t PlayerMan::GetUpgradeCount(UpgradeType type) const { return ValueOr(player.upgradeCountMap, type, 0); }

void PlayerMan::SetGroup(const std::string& group) {
  player.groupName = group;
  FlushToStorage();
}

void PlayerMan::SetClickedSkin() {
  player.clickedSkin = true;
  FlushToStorage();
}

bool PlayerMan::IsClickedSkin() const { return player.clickedSkin; }

void PlayerMan::SetSkinPercent(float percent) {
  player.skinPercent = percent;
  FlushToStorage();
}

void PlayerMan::SetWaitSkinId(std::int32_t skinId) {
  player.waitSkinId = skinId;
  FlushToStorage();
}

}  // namespace brevo
