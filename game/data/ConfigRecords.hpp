#pragma once
// The records of the configuration tables, and the reward descriptions built from them.
#include "game/data/ConfigEnums.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brevo {

// A sprite named by its atlas (resource path, game prefix included) and its name in the atlas.
// The UI resolves it; the records only know which one they show.
struct SpriteRef {
  std::string atlas;
  std::string name;
  bool operator==(const SpriteRef&) const = default;
};

struct LevelConfig {
  std::int32_t id = 0;  // level number; also names the level's template
};

struct SkinConfig {
  std::int32_t id = 0;
  std::int32_t count = 0;
  std::string image;  // sprite in the atlas "SkinsUI"
  SkinRewardType type = SkinRewardType::Normal;
  std::vector<std::int32_t> color;  // red, green, blue

  // "skin_<id>" in the game's "SkinsUI" atlas.
  SpriteRef GetSprite() const;
};

// A reward ready to be shown and claimed.
struct ItemConfig {
  ItemType type = ItemType::NONE;
  std::int32_t count = 0;
  std::string image;  // "" when the type has no picture
  std::optional<SkinConfig> skinConfig;
  bool experienceSkin = false;

  std::optional<SpriteRef> GetSprite() const;
};

// One slot of the lucky wheel.
struct RewardConfig {
  std::int32_t id = 0;
  ItemType type = ItemType::NONE;
  std::int32_t count = 0;
  std::string image;
  std::int32_t probability = 0;  // percent
  bool experienceSkin = false;   // a skin won here is a twelve-hour trial
  std::map<std::string, std::int32_t> extra;
  std::optional<SkinConfig> skinConfig;  // chosen at run time for skin slots

  ItemConfig CreateItemCfg() const;
};

// One day of the daily bonus.
struct DailyBonusConfig {
  std::int32_t id = 0;
  ItemType type = ItemType::NONE;
  std::int32_t count = 0;
  std::int32_t extra = 0;  // the skin id of a SKIN day
  std::string image;
  bool experienceSkin = false;
  std::optional<SkinConfig> skinConfig;  // filled from extra at run time

  ItemConfig CreateItemCfg() const;
};

// One chest of the key chest room; built in code, never loaded.
struct BoxConfig {
  std::int32_t count = 0;
  ItemType type = ItemType::NONE;
  std::optional<SkinConfig> skinConfig;
  bool experienceSkin = false;

  std::optional<SpriteRef> GetSprite() const;
};

// Prices (entry n: the (n+1)-th purchase) and values of the three upgrades.
struct UpgradeConfig {
  std::vector<std::int32_t> upgradeCost1;
  std::vector<float> upgrade1;
  std::vector<std::int32_t> upgradeCost2;
  std::vector<float> upgrade2;
  std::vector<std::int32_t> upgradeCost3;
  std::vector<float> upgrade3;
};

}  // namespace brevo
