#include "game/data/ConfigMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace brevo {
namespace {

const char* const TEXT_EXTENSIONS[] = {".json", ".txt", "", nullptr};

void LogBroken(const std::string& gamePrefix, const std::string& path, const std::string& why) {
  engine::Log::Error("config file {}{} is unusable: {}", gamePrefix, path, why);
}

std::optional<nlohmann::ordered_json> LoadConfigAt(const std::string& gamePrefix, const std::string& path,
                                                   std::string* error) {
  const std::string full = gamePrefix + path;
  // Checked here so that a missing file gives one message, ours.
  if (engine::Resources::Resolve(full, TEXT_EXTENSIONS).empty()) {
    *error = "file not found";
    return std::nullopt;
  }
  auto text = engine::Resources::LoadText(full);
  if (!text) {
    *error = "file unreadable";
    return std::nullopt;
  }
  try {
    return engine::ParseJson<nlohmann::ordered_json>(*text);
  } catch (const nlohmann::json::exception& e) {
    *error = fmt::format("not valid JSON ({})", e.what());
    return std::nullopt;
  }
}

// Loads one file and reads it with read(doc, &error); logs and gives nothing on any fault.
template <class Read>
auto LoadTable(const std::string& gamePrefix, const char* path, Read read)
    -> decltype(read(std::declval<const nlohmann::ordered_json&>(), nullptr)) {
  std::string error;
  auto doc = LoadConfigAt(gamePrefix, path, &error);
  if (!doc) {
    LogBroken(gamePrefix, path, error);
    return std::nullopt;
  }
  auto table = read(*doc, &error);
  if (!table) LogBroken(gamePrefix, path, error);
  return table;
}

// Every day that gives a skin needs an alternative at the same position.
bool CoversSkinDays(const std::vector<DailyBonusConfig>& days, const std::vector<DailyBonusConfig>& alternatives,
                    std::string* error) {
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].type == ItemType::SKIN && i >= alternatives.size()) {
      *error = fmt::format("day {} gives a skin but has no alternative (the list holds {} entries)", i + 1,
                           alternatives.size());
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<nlohmann::ordered_json> ConfigMan::loadConfig(const std::string& path, std::string* error) {
  return LoadConfigAt(AppState::Instance()->GamePrefix, path, error);
}

bool ConfigMan::Reload() {
  auto tables = ReadTables(AppState::Instance()->GamePrefix);
  if (!tables) return false;
  Apply(std::move(*tables));
  return true;
}

std::optional<ConfigMan::Tables> ConfigMan::ReadTables(const std::string& gamePrefix) {
  Tables t;
  auto levels = LoadTable(gamePrefix, LEVEL_CONFIG, ConfigReader::Levels);
  if (!levels) return std::nullopt;
  auto skins = LoadTable(gamePrefix, SKIN_CONFIGS, ConfigReader::Skins);
  if (!skins) return std::nullopt;
  auto wheel = LoadTable(gamePrefix, WHEEL_CONFIGS, ConfigReader::Wheel);
  if (!wheel) return std::nullopt;
  const std::size_t skinCount = skins->size();
  auto days = LoadTable(gamePrefix, DAILY_BONUS_CONFIGS, [skinCount](const nlohmann::ordered_json& doc, std::string* error) {
    return ConfigReader::DailyBonus(doc, skinCount, true, error);
  });
  if (!days) return std::nullopt;
  auto alternatives =
      LoadTable(gamePrefix, DAILY_BONUS2_CONFIGS, [skinCount](const nlohmann::ordered_json& doc, std::string* error) {
        return ConfigReader::DailyBonus(doc, skinCount, false, error);
      });
  if (!alternatives) return std::nullopt;
  std::string error;
  if (!CoversSkinDays(*days, *alternatives, &error)) {
    LogBroken(gamePrefix, DAILY_BONUS2_CONFIGS, error);
    return std::nullopt;
  }
  auto upgrade = LoadTable(gamePrefix, UPGRADE_CONFIGS, ConfigReader::Upgrade);
  if (!upgrade) return std::nullopt;
  t.levels = std::move(*levels);
  t.skins = std::move(*skins);
  t.wheel = std::move(*wheel);
  t.days = std::move(*days);
  t.alternatives = std::move(*alternatives);
  t.upgrade = std::move(*upgrade);
  return t;
}

void ConfigMan::Apply(Tables tables) {
  levelConfigs = std::move(tables.levels);
  skinConfigs = std::move(tables.skins);
  wheelConfigList = std::move(tables.wheel);
  dailyBonusList = std::move(tables.days);
  dailyBonus2List = std::move(tables.alternatives);
  upgradeConfig = std::move(tables.upgrade);
  PlayerMan::Instance()->CheckSkinsOfTable();
}

bool ConfigMan::ReloadABTest() {
  auto upgrade = LoadUpgrade();
  if (!upgrade) return false;
  upgradeConfig = std::move(*upgrade);
  return true;
}

std::optional<UpgradeConfig> ConfigMan::LoadUpgrade() {
  return LoadTable(AppState::Instance()->GamePrefix, UPGRADE_CONFIGS, ConfigReader::Upgrade);
}

std::int32_t ConfigMan::GetMaxLevel() const { return levelConfigs.empty() ? 0 : levelConfigs.back().id; }

LevelConfig ConfigMan::GetLevelConfig(std::int32_t level) const {
  if (levelConfigs.empty()) {
    engine::Log::Error("GetLevelConfig before the level list is loaded, level:{}", level);
    return {};
  }
  const auto last = static_cast<std::int32_t>(levelConfigs.size());
  const std::int32_t position = std::clamp(level, 1, last);
  return levelConfigs[static_cast<std::size_t>(position - 1)];
}

SkinConfig ConfigMan::GetSkinConfig(std::int32_t id) const {
  if (id < 1 || static_cast<std::size_t>(id) > skinConfigs.size()) {
    engine::Log::Error("GetSkinConfig no such skin, id:{}", id);
    return {};
  }
  return skinConfigs[static_cast<std::size_t>(id - 1)];
}

const std::vector<std::int32_t>* ConfigMan::GetUpgradeCosts(UpgradeType type) const {
  switch (type) {
    case UpgradeType::RewardCount:
      return &upgradeConfig.upgradeCost1;
    case UpgradeType::PencilAdd:
      return &upgradeConfig.upgradeCost2;
    case UpgradeType::PencilConsume:
      return &upgradeConfig.upgradeCost3;
  }
  return nullptr;
}

float ConfigMan::GetUpgrade(UpgradeType type, std::int32_t count) const {
  const std::vector<float>* values = nullptr;
  switch (type) {
    case UpgradeType::RewardCount: {
      // The array holds the value reached after `count` purchases.
      const auto& v = upgradeConfig.upgrade1;
      if (v.empty()) return 0.0f;
      if (count < 0 || static_cast<std::size_t>(count) >= v.size()) {
        engine::Log::Warn("GetUpgrade count beyond the values, count:{}", count);
        count = std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(v.size()) - 1);
      }
      return v[static_cast<std::size_t>(count)];
    }
    case UpgradeType::PencilAdd:
      values = &upgradeConfig.upgrade2;
      break;
    case UpgradeType::PencilConsume:
      values = &upgradeConfig.upgrade3;
      break;
  }
  if (values == nullptr || count < 1) return 0.0f;
  if (static_cast<std::size_t>(count) > values->size()) {
    engine::Log::Warn("GetUpgrade count beyond the values, count:{}", count);
  }
  const std::size_t n = std::min(static_cast<std::size_t>(count), values->size());
  float sum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) sum += (*values)[i];
  return sum;
}

void ConfigMan::ReplaceConfig() {
  PlayerMan* player = PlayerMan::Instance();
  for (std::size_t i = 0; i < dailyBonusList.size(); ++i) {
    const DailyBonusConfig& day = dailyBonusList[i];
    if (day.type != ItemType::SKIN || !player->HasSkin(day.extra)) continue;
    if (i >= dailyBonus2List.size()) continue;  // the loader makes sure this cannot happen
    dailyBonusList[i] = dailyBonus2List[i];
  }
}

}  // namespace brevo
