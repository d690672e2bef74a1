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

  // At least one level, ids positive and rising. Every table keeps to its ranges below.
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

// What each table may hold, checked at load; the error names the file, the entry and the member.
// Generous for a designer, but bounded so that what the game does with a value (a reward doubled by
// a video or multiplied by a claim roll, an upgrade's values summed over every purchase, the wheel's
// weights added up) stays far inside 32-bit integers and finite floats. The row caps also bound what
// start-up does per row.
struct LevelTableRanges {
  static constexpr std::size_t MAX_ROWS = 10'000;
  static constexpr std::int32_t MAX_ID = 1'000'000;  // ids rise from 1
};
struct SkinTableRanges {
  static constexpr std::size_t MAX_ROWS = 10'000;  // ids are 1..rows
  static constexpr std::int32_t MAX_COUNT = 1'000'000;
};
// Wheel slots and daily-bonus days: what a reward gives.
struct RewardTableRanges {
  static constexpr std::size_t MAX_ROWS = 1'000;  // of a daily-bonus table (the wheel has its slots)
  static constexpr std::int32_t MAX_COUNT = 1'000'000;
  static constexpr std::int32_t MAX_PROBABILITY = 100;  // percent, per slot
  static constexpr std::int32_t MAX_EXTRA = 1'000'000;  // a skin id or a designer's number
  static constexpr std::size_t MAX_EXTRA_ENTRIES = 100;
};
struct UpgradeTableRanges {
  static constexpr std::size_t MAX_STEPS = 1'000;  // prices (and values) per upgrade
  static constexpr std::int32_t MAX_PRICE = 1'000'000;
  static constexpr double MAX_VALUE = 1'000'000.0;  // values are 0..MAX_VALUE
};

}  // namespace brevo
