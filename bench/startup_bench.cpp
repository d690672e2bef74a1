// Start-up of the game, two ways:
// - the whole process of a one-frame headless run (`brevo --headless --frames 1`) against the whole
//   process of `brevo --help`, which pays for loading the program and nothing else: what start-up
//   adds on top of merely starting. Both are the built app, spawned alternately, medians compared;
// - the first frames after start in this process, booted as the app boots (the first scene, the
//   loading scene, the game scene and its level), against the 5 ms a first frame may take, with a
//   warm frame of the same game scene beside it.
#include "bench/BenchReport.hpp"
#include "bench/ScratchDir.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Renderer.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr float HEADLESS_DT = 1.0f / 60.0f;
constexpr int PROCESS_RUNS = 9;
constexpr int SESSIONS = 5;
// The boot: start scene, loading scene, game scene, its level, the first frame of play.
constexpr int FIRST_FRAMES = 5;
// Warm frames: the game scene waiting for the first drag, well after the boot.
constexpr int WARM_FROM = 60;
constexpr int WARM_TO = 180;
constexpr double FIRST_FRAME_BUDGET_MS = 5.0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double MillisSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}


// The app built beside this benchmark: build/<preset>/bench/startup_bench -> build/<preset>/app/brevo.
std::filesystem::path AppBinary() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path().parent_path() / "app" / "brevo";
}

// Wall time of one run of the app with its output thrown away; < 0 when it could not run or failed.
double RunMillis(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1.0;
  const double ms = MillisSince(t0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

void BM_HeadlessStartUpVsHelp(benchmark::State& state) {
  const std::filesystem::path app = AppBinary();
  const bench::ScratchDir scratch("brevo-startup-bench");
  const std::filesystem::path& data = scratch.path();
  if (app.empty() || !std::filesystem::exists(app)) {
    state.SkipWithError("the app binary (../app/brevo) or a temporary folder is missing");
    return;
  }
  const std::vector<std::string> help = {app.string(), "--help"};
  const std::vector<std::string> headless = {app.string(), "--headless", "--frames", "1", "--data-dir", data.string()};
  std::vector<double> helpMs, headlessMs;
  bool failed = false;
  for (auto _ : state) {
    // One of each first, unmeasured: the program's pages in the cache and the data folder made,
    // as for any start but the very first.
    failed = RunMillis(help) < 0.0 || RunMillis(headless) < 0.0;
    for (int i = 0; i < PROCESS_RUNS && !failed; ++i) {
      const double h = RunMillis(help);
      const double s = RunMillis(headless);
      failed = h < 0.0 || s < 0.0;
      helpMs.push_back(h);
      headlessMs.push_back(s);
    }
  }
  if (failed) {
    state.SkipWithError("a run of the app failed");
    return;
  }
  const double helpMedian = Median(helpMs), headlessMedian = Median(headlessMs);
  state.counters["headless_ms"] = headlessMedian;
  bench_report::Report(state, {"headless start-up (--frames 1) / brevo --help, whole process", headlessMedian / helpMedian,
                               helpMedian, "ms", bench_report::Goal::AtMost, 1.6});
}
BENCHMARK(BM_HeadlessStartUpVsHelp)->Unit(benchmark::kMillisecond)->Iterations(1);

// One game booted as `brevo --headless` boots it, with a fresh profile in a folder of its own.
class BootedGame {
 public:
  BootedGame() {
    engine::DataDir::Set(dir_.path().string());
    engine_ = std::make_unique<engine::Engine>();
    engine_->Seed(1);
    root_ = std::make_unique<brevo::GameRoot>();
    brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(brevo::DesktopSdkSettings{}));
    engine::KeyValueStore::Get().Open(dir_.file("store.db"));
    brevo::SetUpGame();
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    engine::Renderer::Get().SetRecordLayersWithoutGpu(false);
    engine_->scenes().LoadScene(brevo::FIRST_SCENE);
  }
  ~BootedGame() {
    engine_->SendApplicationQuit();
    root_.reset();
    engine::KeyValueStore::Get().Close();
    engine_.reset();
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  double TickMillis() {
    const auto t0 = std::chrono::steady_clock::now();
    engine_->Tick(HEADLESS_DT);
    return MillisSince(t0);
  }
  std::string activeScene() const { return engine_->scenes().activeScene().name(); }

 private:
  bench::ScratchDir dir_{"brevo-startup-bench"};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<brevo::GameRoot> root_;
};

void BM_FirstFramesAfterStart(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  std::vector<std::vector<double>> firstMs(FIRST_FRAMES);
  std::vector<double> warmMs;
  std::string scene;
  for (auto _ : state) {
    for (int s = 0; s < SESSIONS; ++s) {
      BootedGame game;
      for (int f = 0; f < WARM_TO; ++f) {
        const double ms = game.TickMillis();
        if (f < FIRST_FRAMES) firstMs[static_cast<std::size_t>(f)].push_back(ms);
        if (f >= WARM_FROM) warmMs.push_back(ms);
      }
      scene = game.activeScene();
    }
  }
  if (scene != "Brevo_GameScene") {
    state.SkipWithError(("the boot ended in scene " + scene + ", not the game scene").c_str());
    return;
  }
  // Frame by frame the median over the sessions; the slowest of those is the boot's worst frame.
  double slowest = 0.0;
  for (int f = 0; f < FIRST_FRAMES; ++f) {
    const double m = Median(firstMs[static_cast<std::size_t>(f)]);
    state.counters["frame" + std::to_string(f + 1) + "_ms"] = m;
    slowest = std::max(slowest, m);
  }
  const double warm = Median(warmMs);
  state.counters["warm_ms"] = warm;
  state.counters["slowest_vs_warm"] = warm > 0.0 ? slowest / warm : 0.0;
  char what[128];
  std::snprintf(what, sizeof what, "slowest of the first %d frames after start (%.2f ms; warm %.3f ms) / budget",
                FIRST_FRAMES, slowest, warm);
  bench_report::Report(state, {what, slowest / FIRST_FRAME_BUDGET_MS, FIRST_FRAME_BUDGET_MS, "ms",
                               bench_report::Goal::AtMost, 1.0});
}
BENCHMARK(BM_FirstFramesAfterStart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
