#pragma once
// The enumerations shared by the configuration tables, the profile and the dialogs. Configuration
// files carry them as integers; the profile stores the two map keys by member name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevo {

enum class ItemType : std::int32_t {
  NONE = 0,
  DIAMOND = 1,
  SKIN = 2,
  EGG_SKIN = 3,
  WALL_SKIN = 4,
  COINS = 5,
  BUF = 6,
  BOX = 7,
  EGG_AND_WALL_SKIN = 8,
  SPLIT = 9,
  NEW = 10,
  BOMB = 11,
  PULL = 12,
  BG = 13,
  OBSTACLE = 14,
  ENERGY = 15,
  SKIN_AND_EGG_SKIN = 16,
};

enum class SkinRewardType : std::int32_t {
  Normal = 1,
  Reward = 2,  // only ever given as a reward, never offered for a video
  WatchAds = 3,
  Purchase = 4,
};

enum class UpgradeType : std::int32_t {
  RewardCount = 1,
  PencilAdd = 2,
  PencilConsume = 3,
};

// Member names as the profile stores them; "" for a value that names no member.
std::string_view ItemTypeName(ItemType type);
std::string_view UpgradeTypeName(UpgradeType type);
std::optional<ItemType> ItemTypeFromName(std::string_view name);
std::optional<UpgradeType> UpgradeTypeFromName(std::string_view name);

// The member with this integer value, as the configuration files write them.
std::optional<ItemType> ItemTypeFromInt(std::int64_t value);
std::optional<SkinRewardType> SkinRewardTypeFromInt(std::int64_t value);

}  // namespace brevo
