#pragma once
// What the report is made from: the bot's level lines, checked as they arrive, and the shipped
// price tables read from the assets folder with the game's own table checks.
#include "app/sim/Economy.hpp"

#include <optional>
#include <string>
#include <vector>

namespace brevo::app::sim {

// One line a bot session printed. Nothing, with the reason, unless it is a JSON object with an
// integer "level", a boolean "won", an integer "diamonds" and string arrays "dialogs" and
// "upgrades".
std::optional<LevelLine> ParseLevelLine(const std::string& text, std::string* error);

// The ids of the level table under `assetsDir` ("Brevo/Config/LevelConfigs.json").
std::optional<std::vector<int>> LoadLevelIds(const std::string& assetsDir, std::string* error);

// The upgrade prices, the skin table's size, the random unlock's price, the daily calendar and a
// fresh profile's balance and skins.
std::optional<PriceTables> LoadPriceTables(const std::string& assetsDir, std::string* error);

}  // namespace brevo::app::sim
