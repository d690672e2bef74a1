#include "app/sim/SimCommand.hpp"

#include "app/sim/EconomyPlot.hpp"
#include "app/sim/SimInputs.hpp"
#include "app/sim/SimProgress.hpp"
#include "app/sim/SimReport.hpp"
#include "app/sim/SimRunner.hpp"
#include "app/sim/SimSummary.hpp"

#include "engine/assets/Resources.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace brevo::app::sim {

namespace {

namespace fs = std::filesystem;

struct SimOptions {
  std::string levels;
  int runs = 8;
  std::uint32_t seed = 1;
  std::string out;
  int jobs = 0;
  int sessionLevels = 5;
  std::string assetsDir;
  std::string exe;
  std::vector<std::string> childArgs;  // after "--": given to every session
};

bool ParseRange(const std::string& text, int& first, int& last) {
  std::size_t used = 0;
  try {
    first = std::stoi(text, &used);
    last = first;
    if (used < text.size()) {
      if (text[used] != '-') return false;
      const std::string rest = text.substr(used + 1);
      std::size_t more = 0;
      last = std::stoi(rest, &more);
      if (more != rest.size()) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string OwnProgram(const char* fallback) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(fallback) : self.string();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int RunSimCommand(int argc, char** argv) {
  SimOptions o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto dash = std::find(args.begin(), args.end(), "--"); dash != args.end()) {
    o.childArgs.assign(dash + 1, args.end());
    args.erase(dash, args.end());
  }
  CLI::App cli{"Plays bot runs headless and writes a balancing report (report.md, economy.svg, economy.png). "
               "Arguments after -- go to every run."};
  cli.name("brevo sim");
  cli.add_option("--levels", o.levels, "Levels every run plays, A-B (default: the whole level table)");
  cli.add_option("--runs", o.runs, "Number of bot runs (default 8)")->check(CLI::Range(1, 10000));
  cli.add_option("--seed", o.seed, "Seed of the first run; run i plays with seed + i (default 1)");
  cli.add_option("--out", o.out, "Folder for the report, the plot and each run's log")->required();
  cli.add_option("--jobs", o.jobs, "Runs at once (default: the machine's cores)")->check(CLI::Range(1, 1024));
  cli.add_option("--session-levels", o.sessionLevels,
                 "Levels a player plays a day, for the days to own every skin (default 5)")
      ->check(CLI::Range(1, 10000));
  cli.add_option("--assets-dir", o.assetsDir, "Read the game's assets from this folder (the runs too)");
  cli.add_option("--exe", o.exe, "The game program the runs start (default this one), to weigh another build");
  std::vector<const char*> cargs{"brevo sim"};
  for (const std::string& a : args) cargs.push_back(a.c_str());
  try {
    cli.parse(static_cast<int>(cargs.size()), const_cast<char**>(cargs.data()));
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }

  const std::string assets = o.assetsDir.empty() ? engine::Resources::root() : o.assetsDir;
  std::string error;
  auto levelIds = LoadLevelIds(assets, &error);
  auto tables = levelIds ? LoadPriceTables(assets, &error) : std::nullopt;
  if (!tables) {
    std::cerr << "brevo sim: " << error << "\n";
    return 2;
  }
  int first = levelIds->front(), last = levelIds->back();
  if (!o.levels.empty() && (!ParseRange(o.levels, first, last) || first < 1 || last < first)) {
    std::cerr << "brevo sim: --levels: expected A-B with 1 <= A <= B, got \"" << o.levels << "\"\n";
    return 2;
  }
  for (int level = first; level <= last; ++level) {
    if (std::find(levelIds->begin(), levelIds->end(), level) == levelIds->end()) {
      std::cerr << fmt::format("brevo sim: --levels {}-{}: level {} is not in the level table (levels {}-{})\n", first,
                               last, level, levelIds->front(), levelIds->back());
      return 2;
    }
  }

  const fs::path out(o.out);
  const fs::path runsDir = out / "runs";
  std::error_code ec;
  fs::create_directories(runsDir, ec);
  if (ec) {
    std::cerr << "brevo sim: cannot make " << runsDir.string() << ": " << ec.message() << "\n";
    return 2;
  }
  const std::string exe = o.exe.empty() ? OwnProgram(argv[0]) : o.exe;
  std::vector<RunSpec> specs;
  for (int i = 0; i < o.runs; ++i) {
    RunSpec spec;
    spec.seed = o.seed + static_cast<std::uint32_t>(i);
    const fs::path dir = runsDir / ("seed-" + std::to_string(spec.seed));
    // Every session starts from a fresh profile, whatever an earlier report left here.
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "data", ec);
    if (ec) {
      std::cerr << "brevo sim: cannot make " << dir.string() << ": " << ec.message() << "\n";
      return 2;
    }
    spec.stderrFile = dir / "stderr.log";
    spec.argv = {exe, "--headless", "--autoplay", "--levels", fmt::format("{}-{}", first, last), "--seed",
                 std::to_string(spec.seed), "--data-dir", (dir / "data").string()};
    if (!o.assetsDir.empty()) spec.argv.insert(spec.argv.end(), {"--assets-dir", o.assetsDir});
    spec.argv.insert(spec.argv.end(), o.childArgs.begin(), o.childArgs.end());
    specs.push_back(std::move(spec));
  }

  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  SimProgress progress(std::cerr, isatty(STDERR_FILENO) != 0, o.runs, o.runs * (last - first + 1));
  RunEvents events;
  events.level = [&](int done) { progress.Levels(done); };
  events.runDone = [&](const RunOutcome& r, int finished) { progress.SessionDone(r, finished); };
  const std::vector<RunOutcome> outcomes = RunSessions(specs, std::min(jobs, o.runs), first, last, events);
  progress.Finish();

  const Summary summary = Summarize(outcomes, *tables, first, last, o.sessionLevels);
  std::string command = "brevo sim";
  for (const std::string& a : args) command += " " + a;
  const Chart chart = EconomyChart(summary);
  const bool written = WriteText(out / "report.md", ReportMarkdown(summary, {command, "runs"})) &&
                       WriteText(out / "economy.svg", ChartSvg(chart)) &&
                       WriteChartPng(chart, (out / "economy.png").string());
  if (!written) {
    std::cerr << "brevo sim: cannot write the report into " << out.string() << "\n";
    return 2;
  }
  std::cerr << fmt::format("brevo sim: {} of {} runs sound; report in {}\n", summary.soundSessions(),
                           summary.sessions, (out / "report.md").string());
  for (const SessionFailure& f : summary.failures) {
    std::cerr << fmt::format("brevo sim: run with seed {} failed: {} (log: {})\n", f.seed, f.reason,
                             (runsDir / ("seed-" + std::to_string(f.seed)) / "stderr.log").string());
  }
  return summary.failures.empty() ? 0 : 1;
}

}  // namespace brevo::app::sim
