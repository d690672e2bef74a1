#include "game/data/ConfigEnums.hpp"

#include <array>
#include <utility>

namespace brevo {
namespace {

constexpr std::array<std::string_view, 17> ITEM_NAMES = {
    "NONE", "DIAMOND", "SKIN",  "EGG_SKIN", "WALL_SKIN", "COINS",    "BUF",    "BOX",
    "EGG_AND_WALL_SKIN", "SPLIT", "NEW",   "BOMB",     "PULL",      "BG",       "OBSTACLE", "ENERGY",
    "SKIN_AND_EGG_SKIN",
};

constexpr std::array<std::pair<UpgradeType, std::string_view>, 3> UPGRADE_NAMES = {{
    {UpgradeType::RewardCount, "RewardCount"},
    {UpgradeType::PencilAdd, "PencilAdd"},
    {UpgradeType::PencilConsume, "PencilConsume"},
}};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
  const auto v = static_cast<std::int32_t>(type);
  if (v < 0 || v >= static_cast<std::int32_t>(ITEM_NAMES.size())) return "";
  return ITEM_NAMES[static_cast<std::size_t>(v)];
}

std::string_view UpgradeTypeName(UpgradeType type) {
  for (const auto& [t, name] : UPGRADE_NAMES) {
    if (t == type) return name;
  }
  return "";
}

std::optional<ItemType> ItemTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < ITEM_NAMES.size(); ++i) {
    if (ITEM_NAMES[i] == name) return static_cast<ItemType>(i);
  }
  return std::nullopt;
}

std::optional<UpgradeType> UpgradeTypeFromName(std::string_view name) {
  for (const auto& [t, n] : UPGRADE_NAMES) {
    if (n == name) return t;
  }
  return std::nullopt;
}

std::optional<ItemType> ItemTypeFromInt(std::int64_t value) {
  if (value < 0 || value >= static_cast<std::int64_t>(ITEM_NAMES.size())) return std::nullopt;
  return static_cast<ItemType>(value);
}

std::optional<SkinRewardType> SkinRewardTypeFromInt(std::int64_t value) {
  if (value < 1 || value > 4) return std::nullopt;
  return static_cast<SkinRewardType>(value);
}

}  // namespace brevo
