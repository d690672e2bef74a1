// The configuration tables as the game loads them at start-up: ConfigMan::Reload over a folder
// holding the shipped tables, one of which (picked by the first byte) is replaced by the input.
// A table that loads must then answer every lookup the game makes.
#include "engine/assets/Resources.hpp"
#include "engine/core/Engine.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"

#include <array>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using brevo::ConfigMan;

constexpr std::array<const char*, 6> TABLES = {ConfigMan::LEVEL_CONFIG,        ConfigMan::SKIN_CONFIGS,
                                               ConfigMan::WHEEL_CONFIGS,       ConfigMan::DAILY_BONUS_CONFIGS,
                                               ConfigMan::DAILY_BONUS2_CONFIGS, ConfigMan::UPGRADE_CONFIGS};
constexpr const char* PREFIX = "Brevo/";

struct Tables {
  fs::path root;
  std::array<std::string, TABLES.size()> shipped;

  fs::path File(std::size_t i) const { return root / PREFIX / (std::string(TABLES[i]) + ".json"); }
};

Tables& Setup() {
  static const std::unique_ptr<engine::Engine> ENGINE = std::make_unique<engine::Engine>();
  // A loaded table set asks the profile to check its skins against it, as at start-up; the
  // profile here is never loaded, so it has nothing to check.
  static brevo::PlayerMan* const PLAYER = brevo::PlayerMan::Create();
  (void)PLAYER;
  static Tables tables = [] {
    Tables t;
    t.root = brevo::fuzz::ScratchDir() / "assets";
    fs::create_directories(t.root / PREFIX / "Config");
    for (std::size_t i = 0; i < TABLES.size(); ++i) {
      std::ifstream in(fs::path(BREVO_ASSETS_DIR) / PREFIX / (std::string(TABLES[i]) + ".json"), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      t.shipped[i] = text.str();
      if (t.shipped[i].empty()) brevo::fuzz::Fail("a shipped table is missing", TABLES[i]);
      brevo::fuzz::WriteFile(t.File(i), t.shipped[i]);
    }
    engine::Resources::SetRoot(t.root.string());
    brevo::AppState::Create()->GamePrefix = PREFIX;
    return t;
  }();
  return tables;
}

// Every lookup the game makes of loaded tables, over their whole range and past both ends.
void UseTables(const ConfigMan& man) {
  const std::int32_t maxLevel = man.GetMaxLevel();
  for (std::int32_t level = 0; level <= static_cast<std::int32_t>(man.levelConfigs.size()) + 1; ++level) {
    (void)man.GetLevelConfig(level);
  }
  (void)man.GetLevelConfig(maxLevel);
  for (std::int32_t id = 0; id <= static_cast<std::int32_t>(man.skinConfigs.size()) + 1; ++id) (void)man.GetSkinConfig(id);
  for (brevo::UpgradeType type :
       {brevo::UpgradeType::RewardCount, brevo::UpgradeType::PencilAdd, brevo::UpgradeType::PencilConsume}) {
    const std::vector<std::int32_t>* costs = man.GetUpgradeCosts(type);
    const auto count = static_cast<std::int32_t>(costs ? costs->size() : 0);
    for (std::int32_t n = -1; n <= count + 1; ++n) (void)man.GetUpgrade(type, n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Tables& tables = Setup();
  const std::size_t table = data[0] % TABLES.size();
  brevo::fuzz::WriteFile(tables.File(table), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  ConfigMan man;
  if (man.Reload()) UseTables(man);
  brevo::fuzz::WriteFile(tables.File(table), tables.shipped[table]);
  return 0;
}
