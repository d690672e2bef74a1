/*
 * Computes the figures of a balancing report from level lines and price tables, without touching
 * files or game state. EarnedPerLevel turns balances into earnings, from which LevelAffordable
 * finds when a price is met, and AffordabilityOver condenses such levels over several runs.
 * DaysToOwnEverySkin is a day-by-day simulation that takes mean earnings instead of one run's.
 * Where there is no answer, an empty optional is returned instead of a made-up number.
 */
#include "app/sim/Economy.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

namespace brevo::app::sim {

// The pointer leads into upgradeCosts, so it holds only while that table is left unchanged.
const std::vector<std::int64_t>* PriceTables::CostsOf(const std::string& name) const {
  for (const auto& [kind, costs] : upgradeCosts) {
    if (kind == name) return &costs;
  }
  return nullptr;
}

std::optional<std::vector<std::int64_t>> EarnedPerLevel(const std::vector<LevelLine>& lines,
                                                        const PriceTables& tables, std::string* error) {
  std::vector<std::int64_t> earned;
  earned.reserve(lines.size());
  std::map<std::string, std::size_t> bought;
  std::int64_t before = tables.diamondsAtStart;
  for (const LevelLine& line : lines) {
    std::int64_t spent = 0;
    for (const std::string& name : line.upgrades) {
      const std::vector<std::int64_t>* costs = tables.CostsOf(name);
      if (costs == nullptr) {
        if (error) *error = "level " + std::to_string(line.level) + ": unknown upgrade \"" + name + "\"";
        return std::nullopt;
      }
      // Counts across all lines, not per level: a new name starts at 0, and the reference lets n++
      // below move on to the next price.
      std::size_t& n = bought[name];
      // With three prices, n is 3 at the fourth purchase, which is refused and reported as
      // purchase 4.
      if (n >= costs->size()) {
        if (error) {
          *error = "level " + std::to_string(line.level) + ": purchase " + std::to_string(n + 1) + " of " + name +
                   " has no price";
        }
        return std::nullopt;
      }
      spent += (*costs)[n++];
    }
    // Starting from 100, a level that ends at 130 after a purchase of 50 earned 130 - 100 + 50 =
    // 80. The next level is measured from 130.
    earned.push_back(line.diamonds - before + spent);
    before = line.diamonds;
  }
  return earned;
}

Spread SpreadOf(const std::vector<double>& samples) {
  Spread s;
  s.samples = static_cast<int>(samples.size());
  if (samples.empty()) return s;
  s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
  double squares = 0.0;
  for (double v : samples) squares += (v - s.mean) * (v - s.mean);
  // Divides by the number of samples, not one less: 2 and 4 have mean 3, squares 2 and deviation
  // 1.
  s.deviation = std::sqrt(squares / static_cast<double>(samples.size()));
  const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
  s.min = *lo;
  s.max = *hi;
  return s;
}

std::optional<int> LevelAffordable(const std::vector<std::int64_t>& earned, std::int64_t start,
                                   std::int64_t price, int firstLevel) {
  std::int64_t held = start;
  for (std::size_t i = 0; i < earned.size(); ++i) {
    // With start 100, earnings 50 and 80 and price 200, the balance goes 150, 230, so the second
    // level is the answer. Purchases are not taken off.
    held += earned[i];
    if (held >= price) return firstLevel + static_cast<int>(i);
  }
  return std::nullopt;
}

Affordability AffordabilityOver(const std::vector<std::optional<int>>& levels) {
  Affordability a;
  a.runs = static_cast<int>(levels.size());
  if (levels.empty()) return a;
  // Sorts after any real level, so runs that could not pay end up last; the level lambda turns it
  // back into nothing.
  constexpr int NEVER = std::numeric_limits<int>::max();
  std::vector<int> sorted;
  for (const auto& l : levels) {
    sorted.push_back(l.value_or(NEVER));
    if (l) ++a.reached;
  }
  // Levels 3, 7 and never give index 1, so the median is 7. One run that never could pay is enough
  // to leave latest empty.
  std::sort(sorted.begin(), sorted.end());
  auto level = [&](int v) { return v == NEVER ? std::nullopt : std::optional<int>(v); };
  // The smallest level by which at least half of the runs could pay.
  a.median = level(sorted[(sorted.size() - 1) / 2]);
  a.earliest = level(sorted.front());
  a.latest = level(sorted.back());
  return a;
}

std::vector<Purchase> PurchasesOf(const PriceTables& tables) {
  std::vector<Purchase> out;
  for (const auto& [name, costs] : tables.upgradeCosts) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < costs.size(); ++i) {
      // Running sum within one kind: prices 10 and 20 give totals 10 and 30.
      total += costs[i];
      out.push_back({name + " #" + std::to_string(i + 1), costs[i], total, static_cast<int>(i + 1),
                     i + 1 == costs.size(), false});
    }
  }
  const int unlocks = std::max(0, tables.skinCount - tables.skinsAtStart);
  for (int k = 1; k <= unlocks; ++k) {
    out.push_back({"random skin unlock #" + std::to_string(k), tables.randomUnlockCost, tables.randomUnlockCost * k,
                   k, k == unlocks, true});
  }
  return out;
}

SkinDays DaysToOwnEverySkin(const std::vector<double>& meanEarnedPerLevel, const PriceTables& tables,
                            const SkinPlan& plan) {
  SkinDays result;
  std::set<std::int32_t> calendarSkins;
  for (const CalendarDay& day : tables.calendar) {
    // A set, so a skin listed on two days counts once; ids outside 1..skinCount are ignored.
    if (day.skinId > 0 && day.skinId <= tables.skinCount) calendarSkins.insert(day.skinId);
  }
  // Skins 1..skinsAtStart are the ones a fresh profile holds; the calendar never gives those.
  for (std::int32_t id = 1; id <= tables.skinsAtStart; ++id) calendarSkins.erase(id);
  std::set<std::int32_t> ownedCalendar;
  int owned = std::min(tables.skinsAtStart, tables.skinCount);
  if (owned >= tables.skinCount) {
    result.days = 0;
    return result;
  }
  // Unlocks buy the skins outside the calendar first; once those are gone they take the rest.
  const int plainSkins = tables.skinCount - tables.skinsAtStart - static_cast<int>(calendarSkins.size());
  int plainOwned = 0;
  double held = static_cast<double>(tables.diamondsAtStart);
  // Runs on from day to day: with three levels a day, day 2 starts at index 3.
  std::size_t nextLevel = 0;
  const int perDay = std::max(1, plan.sessionLevels);
  for (int day = 1; day <= plan.maxDays; ++day) {
    for (int i = 0; i < perDay; ++i, ++nextLevel) {
      held += nextLevel < meanEarnedPerLevel.size() ? meanEarnedPerLevel[nextLevel] : plan.laterLevelDiamonds;
    }
    if (!tables.calendar.empty() && !(day == 1 && plan.firstDayClaimed)) {
      // In a calendar of 7 days, day 8 is index 0 again.
      const CalendarDay& today = tables.calendar[static_cast<std::size_t>(day - 1) % tables.calendar.size()];
      // ownedCalendar also holds calendar skins taken by an unlock, so their day then pays its
      // replacement.
      if (calendarSkins.count(today.skinId) != 0 && ownedCalendar.count(today.skinId) == 0) {
        ownedCalendar.insert(today.skinId);
        ++owned;
        ++result.calendarSkins;
      } else if (today.skinId > 0) {
        held += static_cast<double>(today.diamondsIfOwned);
      } else {
        held += static_cast<double>(today.diamonds);
      }
    }
    // Comes after the claim, so today's diamonds can pay for an unlock today. With a price of zero
    // none are bought.
    while (owned < tables.skinCount && tables.randomUnlockCost > 0 &&
           held >= static_cast<double>(tables.randomUnlockCost)) {
      held -= static_cast<double>(tables.randomUnlockCost);
      ++result.unlocksBought;
      ++owned;
      if (plainOwned < plainSkins) {
        ++plainOwned;
      } else {
        // Only calendar skins are left: the unlock takes the first of them still locked.
        for (std::int32_t id : calendarSkins) {
          // insert reports false for a skin already owned, so the loop stops at the lowest id that
          // was newly added.
          if (ownedCalendar.insert(id).second) break;
        }
      }
    }
    if (owned >= tables.skinCount) {
      result.days = day;
      return result;
    }
  }
  // days stays empty here, but the counts of unlocks and calendar skins are still filled in.
  return result;
}

}  // namespace brevo::app::sim
