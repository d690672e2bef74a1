// One 1 KB save into the key-value store on disk, against the classic safe save of a settings file
// (write a temporary file, fsync it, rename it over the old one), measured in the same process.
//
// Figures (counters of the one benchmark row):
//   store_us     mean store write, microseconds
//   baseline_us  mean write-fsync-rename, microseconds
//   ratio        store_us / baseline_us (target <= 0.3)
//   p999_us      99.9th percentile of the store's per-write latency (target < 1000)
//   max_us       the slowest store write
// The second argument checkpoints every N writes, off the clock, as the game does at scene loads
// (0: never).
#include "engine/platform/KeyValueStore.hpp"

#include "bench/ScratchDir.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BASELINE_WRITES = 300;


std::string Payload(int seed) {
  std::string s(1024, 'a');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
  return s;
}

bool AtomicFileWrite(const std::string& target, const std::string& tmp, const std::string& bytes) {
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  return ok && std::rename(tmp.c_str(), target.c_str()) == 0;
}

double MeanMicros(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t index = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[index];
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_StoreWriteVsAtomicFile(benchmark::State& state) {
  const int checkpointEvery = static_cast<int>(state.range(0));
  // On the same disk as the build, not a RAM-backed /tmp.
  const bench::ScratchDir dir("store-bench", std::filesystem::current_path());

  std::vector<double> baseline;
  baseline.reserve(BASELINE_WRITES);
  const std::string target = dir.file("settings.json");
  const std::string tmp = dir.file("settings.json.tmp");
  for (int i = 0; i < BASELINE_WRITES; ++i) {
    const std::string bytes = Payload(i);
    const auto t0 = Clock::now();
    if (!AtomicFileWrite(target, tmp, bytes)) {
      state.SkipWithError("the baseline file write failed");
      return;
    }
    baseline.push_back(Micros(Clock::now() - t0));
  }

  engine::KeyValueStore store;
  if (!store.Open(dir.file("settings.db"))) {
    state.SkipWithError("the store did not open");
    return;
  }
  std::vector<std::string> payloads;
  for (int i = 0; i < 26; ++i) payloads.push_back(Payload(i));
  std::vector<double> writes;
  writes.reserve(static_cast<std::size_t>(state.max_iterations));

  int n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    store.SetString("brevo_player_key", payloads[static_cast<std::size_t>(n) % payloads.size()]);
    writes.push_back(Micros(Clock::now() - t0));
    if (checkpointEvery > 0 && ++n % checkpointEvery == 0) {
      state.PauseTiming();
      store.Checkpoint();
      state.ResumeTiming();
    } else if (checkpointEvery == 0) {
      ++n;
    }
  }

  const double storeMean = MeanMicros(writes);
  const double baselineMean = MeanMicros(baseline);
  state.counters["store_us"] = storeMean;
  state.counters["baseline_us"] = baselineMean;
  state.counters["ratio"] = baselineMean > 0 ? storeMean / baselineMean : 0;
  state.counters["p999_us"] = Percentile(writes, 0.999);
  state.counters["max_us"] = Percentile(writes, 1.0);
}

BENCHMARK(BM_StoreWriteVsAtomicFile)->Arg(0)->Arg(1000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
