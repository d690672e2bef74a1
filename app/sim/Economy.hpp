#pragma once
// The arithmetic of the balancing report: what the bot's sessions earned per level, when each
// purchase becomes affordable, and how long it takes to own every skin. Pure functions over the
// runs' level lines and the price tables, so every figure can be checked on a small table.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brevo::app::sim {

// One level as a bot session reported it.
struct LevelLine {
  std::int32_t level = 0;
  bool won = false;
  std::int64_t diamonds = 0;  // balance once the flow after the level was over
  double simulatedSeconds = 0.0;
  std::vector<std::string> dialogs;
  std::vector<std::string> upgrades;  // bought between this level's run and the next one's
};

// One day of the daily calendar, already resolved to what it gives.
struct CalendarDay {
  std::int64_t diamonds = 0;           // diamonds of a diamond day
  std::int32_t skinId = 0;             // the skin of a skin day, 0 for none
  std::int64_t diamondsIfOwned = 0;    // what the day gives instead once its skin is owned
};

struct PriceTables {
  // Price of the n-th purchase of each upgrade, by name ("RewardCount", ...), in the game's order.
  std::vector<std::pair<std::string, std::vector<std::int64_t>>> upgradeCosts;
  const std::vector<std::int64_t>* CostsOf(const std::string& name) const;
  std::int64_t randomUnlockCost = 0;
  std::int32_t skinCount = 0;
  std::int32_t skinsAtStart = 1;  // what a fresh profile owns
  std::int64_t diamondsAtStart = 0;
  std::vector<CalendarDay> calendar;  // day 1 first; the calendar repeats
};

// Diamonds a session gained over each level's window: the change of the balance plus what it
// paid for the upgrades it bought in that window (the n-th purchase of a kind costs its n-th
// price). Nothing on an upgrade name the tables do not know, or a purchase past the last price.
std::optional<std::vector<std::int64_t>> EarnedPerLevel(const std::vector<LevelLine>& lines,
                                                        const PriceTables& tables, std::string* error);

struct Spread {
  int samples = 0;
  double mean = 0.0;
  double deviation = 0.0;  // standard deviation of the samples
  double min = 0.0;
  double max = 0.0;
};
Spread SpreadOf(const std::vector<double>& samples);

// The first level (firstLevel + index) after which a session that started with `start` and
// earned `earned` holds at least `price`; nothing if it never does within the levels.
std::optional<int> LevelAffordable(const std::vector<std::int64_t>& earned, std::int64_t start,
                                   std::int64_t price, int firstLevel);

// Over the runs: the level by which half the runs could pay (the runs that never could count as
// later than any level), the earliest and the latest, and how many runs could at all.
struct Affordability {
  std::optional<int> median;
  std::optional<int> earliest;
  std::optional<int> latest;
  int reached = 0;
  int runs = 0;
};
Affordability AffordabilityOver(const std::vector<std::optional<int>>& levels);

// One purchase line of the report: what it costs on its own and in total from nothing.
struct Purchase {
  std::string what;
  std::int64_t price = 0;
  std::int64_t total = 0;  // this purchase and every earlier one of its kind
  int nth = 1;             // of its kind
  bool last = false;       // the last of its kind
  bool unlock = false;     // a random skin unlock rather than an upgrade
};
// Every upgrade purchase, kind by kind, then the random unlocks needed for every skin not owned at
// the start (the total of the k-th unlock is k prices).
std::vector<Purchase> PurchasesOf(const PriceTables& tables);

// Days to own every skin with one session a day. Day d plays the next `sessionLevels` levels and
// earns their mean diamonds (levels past the measured ones earn `laterLevelDiamonds` each), then
// claims the calendar's day (d - 1) mod its length unless `firstDayClaimed` and d is 1 (the
// measured session already holds that claim). A skin day gives its skin while it is not owned,
// else its replacement. The diamonds buy random unlocks as soon as they pay; those take the
// skins the calendar does not give first. Nothing if every skin is not owned after `maxDays`.
struct SkinPlan {
  int sessionLevels = 1;
  double laterLevelDiamonds = 0.0;
  bool firstDayClaimed = false;
  int maxDays = 3650;
};
struct SkinDays {
  std::optional<int> days;
  int unlocksBought = 0;
  int calendarSkins = 0;  // skins the calendar gave
};
SkinDays DaysToOwnEverySkin(const std::vector<double>& meanEarnedPerLevel, const PriceTables& tables,
                            const SkinPlan& plan);

}  // namespace brevo::app::sim
