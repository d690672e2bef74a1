#include "app/sim/SimReport.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace brevo::app::sim {

namespace {

std::string LevelOr(const std::optional<int>& level, const Summary& s) {
  return level ? std::to_string(*level) : fmt::format("after {}", s.lastLevel);
}

void Overview(std::string& out, const Summary& s, const ReportContext& c) {
  out += fmt::format("# Balancing report: levels {}–{}, {} bot runs\n\n", s.firstLevel, s.lastLevel, s.sessions);
  out += fmt::format("Made by `{}`. ", c.command);
  if (!s.seeds.empty()) {
    out += fmt::format("Seeds {}–{}, one fresh profile each. ", s.seeds.front(), s.seeds.back());
  }
  out += fmt::format("{} of {} runs are sound and make every figure below.\n\n", s.soundSessions(), s.sessions);
  out += "A run is the game started headless with the bot playing the levels from a fresh profile: it plays every level in "
         "order, takes every video, spins the wheel, opens every chest and buys the reward upgrade while its "
         "diamonds pay for it. The plot of these figures is `economy.svg` (and `economy.png`).\n\n";
  if (s.failures.empty()) return;
  out += "## Failed runs\n\n| seed | what happened |\n|---:|---|\n";
  for (const SessionFailure& f : s.failures) out += fmt::format("| {} | {} |\n", f.seed, f.reason);
  out += fmt::format("\nTheir logs are in `{}/seed-<seed>/stderr.log`; they are left out of every figure.\n\n",
                     c.runsDir);
}

void Earnings(std::string& out, const Summary& s) {
  out += "## Diamonds earned per level\n\n"
         "What a run gained from the start of the level's run to the start of the next level's run (after the "
         "last level: until the flow after it was over): the level's reward and whatever the dialogs after it "
         "gave (videos, wheel, chests, daily bonus), before anything was spent. "
         "Spread over the runs: standard deviation, least and most. *Total* is everything gained from the "
         "start; *held* is the balance the bot kept after its purchases.\n\n"
         "| level | mean | deviation | least | most | total (mean) | held (mean) |\n"
         "|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const LevelSummary& l : s.levels) {
    out += fmt::format("| {} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} |\n", l.level, l.earned.mean,
                       l.earned.deviation, l.earned.min, l.earned.max, l.cumulative.mean, l.held.mean);
  }
  double all = 0.0;
  for (const LevelSummary& l : s.levels) all += l.earned.mean;
  out += fmt::format("\nOver the {} levels a run earns {:.0f} diamonds on average, {:.0f} a level.\n\n",
                     s.levels.size(), all, s.levels.empty() ? 0.0 : all / static_cast<double>(s.levels.size()));
}

void Purchases(std::string& out, const Summary& s) {
  out += "## When purchases become affordable\n\n"
         "The level after which a run's earnings from a fresh profile cover a purchase together with every "
         "earlier one of its kind (*total*), for a player who saves for that line alone: each upgrade's prices "
         "from `UpgradeConfigs`, and one random skin unlock for every skin a fresh profile lacks (the store's "
         "price; the unlocks in between are left out). *Median* is the level by which half the runs could pay; \"after\" means not within the "
         "levels played.\n\n"
         "| purchase | price | total | median level | earliest | latest | runs able |\n"
         "|---|---:|---:|---:|---:|---:|---:|\n";
  for (const auto& [p, a] : s.purchases) {
    // Every upgrade step; of the unlocks, the first few, every fifth and the one that completes the store.
    if (p.unlock && p.nth > 3 && p.nth % 5 != 0 && !p.last) continue;
    out += fmt::format("| {} | {} | {} | {} | {} | {} | {}/{} |\n", p.what, p.price, p.total, LevelOr(a.median, s),
                       LevelOr(a.earliest, s), LevelOr(a.latest, s), a.reached, a.runs);
  }
  out += "\n";
}

void Skins(std::string& out, const Summary& s) {
  const PriceTables& t = s.tables;
  const int missing = std::max(0, t.skinCount - t.skinsAtStart);
  out += "## Days to own every skin\n\n";
  out += fmt::format(
      "A *session* is one day's play of {} levels (`--session-levels`), about {:.0f} s in the levels themselves "
      "at the runs' median {:.1f} s a level (the dialogs between levels not counted). Day *d* plays the next {} levels and earns their mean diamonds "
      "from the table above; levels past level {} earn {:.0f} each, the mean of the last {} measured levels. ",
      s.plan.sessionLevels, s.plan.sessionLevels * s.medianSecondsPerLevel, s.medianSecondsPerLevel,
      s.plan.sessionLevels, s.lastLevel, s.plan.laterLevelDiamonds,
      std::min<std::size_t>(LATER_LEVELS, s.levels.size()));
  out += fmt::format(
      "Each day then claims the next day of the {}-day daily bonus as it stands (a skin day gives its skin while "
      "it is not owned, else its replacement from `DailyBonus2Configs`){}. Every diamond goes to random unlocks "
      "of {} each as soon as it pays; an unlock takes a skin the calendar does not give while there is one. The "
      "other ways to a skin (the skin progress after a win, the wheel, the chests) are left out, so this is the "
      "longest way round.\n\n",
      t.calendar.size(),
      s.plan.firstDayClaimed ? "; the first day's claim is already in the measured runs, which met the daily "
                               "bonus"
                             : "",
      t.randomUnlockCost);
  out += fmt::format("- skins: {}, owned at the start: {}, to get: {}\n", t.skinCount, t.skinsAtStart, missing);
  if (s.soundSessions() == 0) {
    out += "- no sound run, so no estimate\n\n";
    return;
  }
  if (s.skinDays.days) {
    out += fmt::format("- **every skin is owned after {} days**: {} random unlocks, {} skins from the calendar\n\n",
                       *s.skinDays.days, s.skinDays.unlocksBought, s.skinDays.calendarSkins);
  } else {
    out += fmt::format("- not every skin is owned within {} days\n\n", s.plan.maxDays);
  }
}

void WinRate(std::string& out, const Summary& s) {
  out += "## Win rate per level\n\n| level | won | played | win rate |\n|---:|---:|---:|---:|\n";
  for (const LevelSummary& l : s.levels) {
    out += fmt::format("| {} | {} | {} | {:.0f}% |\n", l.level, l.wins, l.plays, 100.0 * l.winRate());
  }
  out += "\n";
}

}  // namespace

std::string ReportMarkdown(const Summary& s, const ReportContext& context) {
  std::string out;
  Overview(out, s, context);
  Earnings(out, s);
  Purchases(out, s);
  Skins(out, s);
  WinRate(out, s);
  return out;
}

}  // namespace brevo::app::sim
