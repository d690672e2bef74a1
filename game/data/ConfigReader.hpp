#pragma once
// Turns the JSON of the configuration files into records, checking every member and the rules each
// table must keep. A failure gives nothing and a one-line reason ("entry 3: member \"id\" must be an
// integer"); the caller adds the file name.
#include "game/data/ConfigRecords.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace brevo {

class ConfigReader {
 public:
  using Json = nlohmann::ordered_json;

  // At least one level, ids positive and rising.
  static std::optional<std::vector<LevelConfig>> Levels(const Json& doc, std::string* error);
  // Entry k has id k and shows the sprite "skin_k".
  static std::optional<std::vector<SkinConfig>> Skins(const Json& doc, std::string* error);
  // Exactly WHEEL_SLOTS slots, slot k has id k, weights summing to 100.
  static std::optional<std::vector<RewardConfig>> Wheel(const Json& doc, std::string* error);
  // Days of a daily-bonus table; a SKIN day must name a skin of the skin table. With
  // requireWeek the table needs seven days and day k must carry id k.
  static std::optional<std::vector<DailyBonusConfig>> DailyBonus(const Json& doc, std::size_t skinCount,
                                                                   bool requireWeek, std::string* error);
  static std::optional<UpgradeConfig> Upgrade(const Json& doc, std::string* error);

  static constexpr std::size_t WHEEL_SLOTS = 6;
  static constexpr std::size_t DAILY_BONUS_DAYS = 7;
};

}  // namespace brevo
