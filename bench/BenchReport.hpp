// The target rows of a benchmark program: each is a ratio to a baseline measured in the same
// process, printed with the baseline's absolute figure and the target it is held to. The rows are
// also set as counters on the benchmark that measured them, and a summary table is printed when the
// program ends, so `make bench` shows every target at a glance whatever the benchmark output.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench_report {

enum class Goal { AtMost, AtLeast };

struct Row {
  std::string what;      // what is measured, as the reader of the table would name it
  double ratio = 0;      // measured ÷ baseline (or the figure itself, for a rate such as "s per wall s")
  double baseline = 0;   // the baseline's absolute figure
  std::string unit;      // the baseline's unit, e.g. "us", "ms", "fps"
  Goal goal = Goal::AtMost;
  double target = 0;

  bool Met() const { return goal == Goal::AtMost ? ratio <= target : ratio >= target; }
};

class Table {
 public:
  static Table& Instance() {
    static Table table;
    return table;
  }
  void Add(Row row) { rows_.push_back(std::move(row)); }
  ~Table() {
    if (rows_.empty()) return;
    std::printf("\n%-64s %10s %16s %10s %s\n", "target", "ratio", "baseline", "target", "");
    for (const Row& r : rows_) {
      char baseline[32];
      std::snprintf(baseline, sizeof baseline, "%.3g %s", r.baseline, r.unit.c_str());
      std::printf("%-64s %9.2fx %16s %s%8.2f %s\n", r.what.c_str(), r.ratio, baseline,
                  r.goal == Goal::AtMost ? "<=" : ">=", r.target, r.Met() ? "met" : "MISSED");
    }
    std::fflush(stdout);
  }

 private:
  std::vector<Row> rows_;
};

// Records one target row and shows it among the benchmark's counters too. Called once per
// benchmark run; a benchmark run several times (repetitions) adds a row per run.
inline void Report(benchmark::State& state, Row row) {
  state.counters["ratio"] = row.ratio;
  state.counters["baseline_" + row.unit] = row.baseline;
  Table::Instance().Add(std::move(row));
}

}  // namespace bench_report
