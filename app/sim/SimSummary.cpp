#include "app/sim/SimSummary.hpp"

#include <algorithm>

namespace brevo::app::sim {

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t mid = v.size() / 2;
  return v.size() % 2 == 1 ? v[mid] : (v[mid - 1] + v[mid]) / 2.0;
}

bool MetDailyBonus(const std::vector<LevelLine>& lines) {
  for (const LevelLine& line : lines) {
    for (const std::string& dialog : line.dialogs) {
      if (dialog.find(DAILY_BONUS_DIALOG) != std::string::npos) return true;
    }
  }
  return false;
}

}  // namespace

Summary Summarize(const std::vector<RunOutcome>& outcomes, const PriceTables& tables, int firstLevel, int lastLevel,
                  int sessionLevels) {
  Summary s;
  s.firstLevel = firstLevel;
  s.lastLevel = lastLevel;
  s.sessions = static_cast<int>(outcomes.size());
  s.tables = tables;
  const std::size_t count = static_cast<std::size_t>(lastLevel - firstLevel + 1);

  std::vector<std::vector<std::int64_t>> earned;  // per sound session
  std::vector<const RunOutcome*> sound;
  std::vector<double> seconds;
  for (const RunOutcome& run : outcomes) {
    s.seeds.push_back(run.seed);
    if (!run.ok()) {
      s.failures.push_back({run.seed, run.failure});
      continue;
    }
    std::string why;
    auto gained = EarnedPerLevel(run.lines, tables, &why);
    if (!gained || gained->size() != count) {
      s.failures.push_back({run.seed, gained ? "level lines do not cover the range" : why});
      continue;
    }
    earned.push_back(std::move(*gained));
    sound.push_back(&run);
    if (MetDailyBonus(run.lines)) ++s.sessionsWithDailyClaim;
    for (const LevelLine& line : run.lines) seconds.push_back(line.simulatedSeconds);
  }
  s.medianSecondsPerLevel = Median(seconds);

  std::vector<double> meanEarned;
  for (std::size_t i = 0; i < count; ++i) {
    LevelSummary l;
    l.level = firstLevel + static_cast<int>(i);
    std::vector<double> gained, total, held;
    for (std::size_t r = 0; r < sound.size(); ++r) {
      const LevelLine& line = sound[r]->lines[i];
      gained.push_back(static_cast<double>(earned[r][i]));
      std::int64_t sum = tables.diamondsAtStart;
      for (std::size_t k = 0; k <= i; ++k) sum += earned[r][k];
      total.push_back(static_cast<double>(sum));
      held.push_back(static_cast<double>(line.diamonds));
      ++l.plays;
      l.wins += line.won ? 1 : 0;
    }
    l.earned = SpreadOf(gained);
    l.cumulative = SpreadOf(total);
    l.held = SpreadOf(held);
    meanEarned.push_back(l.earned.mean);
    s.levels.push_back(l);
  }

  for (const Purchase& p : PurchasesOf(tables)) {
    std::vector<std::optional<int>> at;
    for (const auto& run : earned) at.push_back(LevelAffordable(run, tables.diamondsAtStart, p.total, firstLevel));
    s.purchases.emplace_back(p, AffordabilityOver(at));
  }

  s.plan.sessionLevels = std::max(1, sessionLevels);
  const std::size_t tail = std::min<std::size_t>(LATER_LEVELS, meanEarned.size());
  double later = 0.0;
  for (std::size_t i = meanEarned.size() - tail; i < meanEarned.size(); ++i) later += meanEarned[i];
  s.plan.laterLevelDiamonds = tail > 0 ? later / static_cast<double>(tail) : 0.0;
  // The measured first session holds the calendar's first day when most sessions met it.
  s.plan.firstDayClaimed = !sound.empty() && s.sessionsWithDailyClaim * 2 >= static_cast<int>(sound.size());
  if (!sound.empty()) s.skinDays = DaysToOwnEverySkin(meanEarned, tables, s.plan);
  return s;
}

}  // namespace brevo::app::sim
