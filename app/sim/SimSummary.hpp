#pragma once
// The figures of the balancing report, from the sessions' outcomes and the price tables: what the
// report prints and the plot draws.
#include "app/sim/Economy.hpp"
#include "app/sim/SimRunner.hpp"

#include <string>
#include <utility>
#include <vector>

namespace brevo::app::sim {

struct LevelSummary {
  int level = 0;
  Spread earned;      // diamonds gained over the level's window, over the sound sessions
  Spread cumulative;  // everything gained from the start to the end of this level's window
  Spread held;        // the balance after it (what the bot had left after its purchases)
  int plays = 0;
  int wins = 0;
  double winRate() const { return plays > 0 ? static_cast<double>(wins) / plays : 0.0; }
};

struct SessionFailure {
  std::uint32_t seed = 0;
  std::string reason;
};

struct Summary {
  int firstLevel = 1;
  int lastLevel = 1;
  int sessions = 0;          // started
  std::vector<std::uint32_t> seeds;
  std::vector<SessionFailure> failures;  // left out of every figure
  std::vector<LevelSummary> levels;
  std::vector<std::pair<Purchase, Affordability>> purchases;
  PriceTables tables;
  SkinPlan plan;
  SkinDays skinDays;
  double medianSecondsPerLevel = 0.0;
  int sessionsWithDailyClaim = 0;
  int soundSessions() const { return sessions - static_cast<int>(failures.size()); }
};

// Later levels than the measured ones earn what the last LATER_LEVELS measured levels earned on
// average.
constexpr int LATER_LEVELS = 5;
// The daily calendar's dialog, by template name as the level lines give it.
constexpr const char* DAILY_BONUS_DIALOG = "DailyRewardView";

Summary Summarize(const std::vector<RunOutcome>& outcomes, const PriceTables& tables, int firstLevel, int lastLevel,
                  int sessionLevels);

}  // namespace brevo::app::sim
