#include "app/sim/SimInputs.hpp"

#include "engine/core/JsonText.hpp"
#include "game/data/ConfigEnums.hpp"
#include "game/data/ConfigReader.hpp"
#include "game/data/PlayerInfo.hpp"
#include "game/rewards/StoreMan.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace brevo::app::sim {

namespace {

using Json = ConfigReader::Json;

bool StringArray(const nlohmann::json& j, const char* key, std::vector<std::string>& out, std::string* error) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) {
    *error = std::string("\"") + key + "\" must be an array";
    return false;
  }
  for (const auto& v : *it) {
    if (!v.is_string()) {
      *error = std::string("\"") + key + "\" must hold only strings";
      return false;
    }
    out.push_back(v.get<std::string>());
  }
  return true;
}

std::optional<Json> ReadTable(const std::string& assetsDir, const std::string& name, std::string* error) {
  const std::filesystem::path path = std::filesystem::path(assetsDir) / "Brevo" / "Config" / (name + ".json");
  std::ifstream in(path);
  if (!in) {
    *error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  try {
    return engine::ParseJson<Json>(engine::ReadAllText(in));
  } catch (const nlohmann::json::exception& e) {
    *error = path.string() + ": not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
}

template <typename T, typename Read>
std::optional<T> Table(const std::string& assetsDir, const std::string& name, Read read, std::string* error) {
  auto doc = ReadTable(assetsDir, name, error);
  if (!doc) return std::nullopt;
  std::string why;
  auto table = read(*doc, &why);
  if (!table) *error = name + ".json: " + why;
  return table;
}

}  // namespace

std::optional<LevelLine> ParseLevelLine(const std::string& text, std::string* error) {
  nlohmann::json j;
  try {
    j = engine::ParseJson(text);
  } catch (const nlohmann::json::exception&) {
    *error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  LevelLine line;
  auto level = j.find("level");
  auto won = j.find("won");
  auto diamonds = j.find("diamonds");
  if (level == j.end() || !level->is_number_integer()) {
    *error = "\"level\" must be an integer";
    return std::nullopt;
  }
  if (won == j.end() || !won->is_boolean()) {
    *error = "\"won\" must be true or false";
    return std::nullopt;
  }
  if (diamonds == j.end() || !diamonds->is_number_integer()) {
    *error = "\"diamonds\" must be an integer";
    return std::nullopt;
  }
  line.level = level->get<std::int32_t>();
  line.won = won->get<bool>();
  line.diamonds = diamonds->get<std::int64_t>();
  if (auto s = j.find("simulated_seconds"); s != j.end() && s->is_number()) line.simulatedSeconds = s->get<double>();
  if (!StringArray(j, "dialogs", line.dialogs, error) || !StringArray(j, "upgrades", line.upgrades, error)) {
    return std::nullopt;
  }
  return line;
}

std::optional<std::vector<int>> LoadLevelIds(const std::string& assetsDir, std::string* error) {
  auto levels = Table<std::vector<LevelConfig>>(assetsDir, "LevelConfigs", ConfigReader::Levels, error);
  if (!levels) return std::nullopt;
  std::vector<int> ids;
  for (const LevelConfig& l : *levels) ids.push_back(l.id);
  return ids;
}

std::optional<PriceTables> LoadPriceTables(const std::string& assetsDir, std::string* error) {
  auto skins = Table<std::vector<SkinConfig>>(assetsDir, "SkinConfigs", ConfigReader::Skins, error);
  if (!skins) return std::nullopt;
  auto upgrades = Table<UpgradeConfig>(assetsDir, "UpgradeConfigs", ConfigReader::Upgrade, error);
  if (!upgrades) return std::nullopt;
  auto daily = [&](const char* name, bool week) {
    return Table<std::vector<DailyBonusConfig>>(
        assetsDir, name,
        [&](const Json& doc, std::string* why) { return ConfigReader::DailyBonus(doc, skins->size(), week, why); },
        error);
  };
  auto calendar = daily("DailyBonusConfigs", true);
  if (!calendar) return std::nullopt;
  auto replacements = daily("DailyBonus2Configs", true);
  if (!replacements) return std::nullopt;

  PriceTables t;
  auto widen = [](const std::vector<std::int32_t>& v) { return std::vector<std::int64_t>(v.begin(), v.end()); };
  t.upgradeCosts = {
      {std::string(UpgradeTypeName(UpgradeType::RewardCount)), widen(upgrades->upgradeCost1)},
      {std::string(UpgradeTypeName(UpgradeType::PencilAdd)), widen(upgrades->upgradeCost2)},
      {std::string(UpgradeTypeName(UpgradeType::PencilConsume)), widen(upgrades->upgradeCost3)},
  };
  t.randomUnlockCost = StoreMan::RANDOM_COST_DIAMONDS;
  t.skinCount = static_cast<std::int32_t>(skins->size());
  const PlayerInfo fresh = PlayerInfo::CreateDefault();
  t.diamondsAtStart = fresh.diamonds;
  t.skinsAtStart = 0;
  if (fresh.skinMap) {
    for (const auto& [id, owned] : *fresh.skinMap) t.skinsAtStart += owned ? 1 : 0;
  }
  for (std::size_t i = 0; i < calendar->size(); ++i) {
    const DailyBonusConfig& day = (*calendar)[i];
    CalendarDay c;
    if (day.type == ItemType::DIAMOND) c.diamonds = day.count;
    if (day.type == ItemType::SKIN) c.skinId = day.extra;
    const DailyBonusConfig& other = (*replacements)[i];
    if (other.type == ItemType::DIAMOND) c.diamondsIfOwned = other.count;
    t.calendar.push_back(c);
  }
  return t;
}

}  // namespace brevo::app::sim
