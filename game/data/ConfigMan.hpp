#pragma once
// The read-only tables of game content (levels, skins, wheel, daily bonus, upgrades), loaded once at
// start-up from the JSON files under the game's "Config/" folder.
#include "game/data/ConfigReader.hpp"
#include "game/data/ConfigRecords.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace brevo {

class ConfigMan : public PersistentSingleton<ConfigMan> {
 public:
  static constexpr const char* LEVEL_CONFIG = "Config/LevelConfigs";
  static constexpr const char* SKIN_CONFIGS = "Config/SkinConfigs";
  static constexpr const char* WHEEL_CONFIGS = "Config/WheelConfigs";
  static constexpr const char* DAILY_BONUS_CONFIGS = "Config/DailyBonusConfigs";
  static constexpr const char* DAILY_BONUS2_CONFIGS = "Config/DailyBonus2Configs";
  static constexpr const char* UPGRADE_CONFIGS = "Config/UpgradeConfigs";

  // Loads every table. A missing or broken file is logged once, naming the file and the fault, and
  // gives false with the tables left as they were; start-up must not go on then.
  bool Reload();
  // Every table, read and checked, before it is put in use.
  struct Tables {
    std::vector<LevelConfig> levels;
    std::vector<SkinConfig> skins;
    std::vector<RewardConfig> wheel;
    std::vector<DailyBonusConfig> days;
    std::vector<DailyBonusConfig> alternatives;
    UpgradeConfig upgrade;
  };
  // Reads every table of the game under `gamePrefix` ("Brevo/") as Reload does, logging the same
  // faults, but touches no state: start-up runs it on a worker. Apply puts a set in use.
  static std::optional<Tables> ReadTables(const std::string& gamePrefix);
  void Apply(Tables tables);
  // Reads the upgrade table again; a broken file keeps the table already loaded.
  bool ReloadABTest();

  std::int32_t GetMaxLevel() const;
  // Position `level` (1-based); at or past the end, the last level.
  LevelConfig GetLevelConfig(std::int32_t level) const;
  // Position `id` (1-based).
  SkinConfig GetSkinConfig(std::int32_t id) const;
  // nullptr for a value that names no upgrade.
  const std::vector<std::int32_t>* GetUpgradeCosts(UpgradeType type) const;
  float GetUpgrade(UpgradeType type, std::int32_t count) const;
  // Days whose skin the player already owns show their alternative instead.
  void ReplaceConfig();

  // The text resource at GamePrefix + path as JSON; nothing (and *error set) when it is missing or
  // not valid JSON.
  static std::optional<nlohmann::ordered_json> loadConfig(const std::string& path, std::string* error);

  std::vector<LevelConfig> levelConfigs;
  std::vector<SkinConfig> skinConfigs;
  std::vector<RewardConfig> wheelConfigList;
  std::vector<DailyBonusConfig> dailyBonusList;
  std::vector<DailyBonusConfig> dailyBonus2List;
  UpgradeConfig upgradeConfig;

 private:
  static std::optional<UpgradeConfig> LoadUpgrade();
};

}  // namespace brevo
