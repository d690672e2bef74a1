// Simulated seconds per wall second of whole levels played by the bot headless: the game scene,
// the shipped level, physics, slicing and the bot's steering, at the headless frame time. The
// figure is the ratio of the two clocks measured over the same run. Beside it: what a frame costs
// against the Bullet step inside it, the worst frame of a run, and a cold first level against a
// warm one.
#include "bench/BenchReport.hpp"
#include "bench/ScratchDir.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Renderer.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/DesktopSdkPresenter.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/services/LanguageChoice.hpp"
#include "game/ui/DialogManager.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float HEADLESS_DT = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 60 * 60 * 60;
constexpr std::size_t FIRST_FRAMES = 5;  // start-up: the first scenes and the first level's set-up  // an hour of game time: 20 levels with their flows take ~15 min
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Wall time of every frame of a run and of the Bullet steps inside them.
struct FrameTimes {
  std::vector<double> frames;
  double bullet = 0.0;

  double total() const {
    double sum = 0.0;
    for (double f : frames) sum += f;
    return sum;
  }
  double worstAfterFirst() const { return worstAfter(1); }
  // The worst frame once the first `count` are past (start-up and the first level's set-up).
  double worstAfter(std::size_t count) const {
    return frames.size() <= count ? 0.0 : *std::max_element(frames.begin() + static_cast<std::ptrdiff_t>(count), frames.end());
  }
  int overAfterFirst(double seconds) const {
    int n = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) n += frames[i] > seconds ? 1 : 0;
    return n;
  }
  double median() const {
    if (frames.empty()) return 0.0;
    std::vector<double> sorted = frames;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
  }
};

// One headless game with a fresh profile in a folder of its own, started as
// `brevo --headless --autoplay --seed 1` starts it: the desktop SDK with adverts always ready and
// its presenter, the start language, the store folded at each scene load, the game's clock
// following the simulated frames, and the levels reached from the first scene through the loading
// scenes. A bench that booted otherwise would time a game nobody plays.
class Session {
 public:
  Session() {
    engine::DataDir::Set(dir_.path().string());
    engine_ = std::make_unique<engine::Engine>();
    engine_->Seed(SEED);
    root_ = std::make_unique<brevo::GameRoot>();
    engine::KeyValueStore::Get().Open(dir_.file("store.db"));
    engine_->scenes().AddSceneLoadedListener([](engine::Scene&) { engine::KeyValueStore::Get().StartCheckpoint(); });
    brevo::LanguageChoice::ApplyStartLanguage();
    brevo::DesktopSdkSettings sdk;
    sdk.ads = brevo::AdReadiness::Always;
    sdk.adSeconds = AD_SECONDS;
    sdk.adSeed = SEED;
    brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(sdk));
    brevo::DesktopSdkPresenter::Install();
    brevo::SetUpGame();
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    engine::Renderer::Get().SetRecordLayersWithoutGpu(false);
  }
  ~Session() {
    engine::Clock::Reset();
    root_.reset();
    engine::KeyValueStore::Get().Close();
    engine_.reset();
  }

  // Plays the levels with the bot from the first scene; the records of the levels played.
  std::vector<brevo::AutoPlayer::LevelRecord> Play(int first, int last, FrameTimes* times = nullptr) {
    const bool verbose = std::getenv("BREVO_BENCH_VERBOSE") != nullptr;
    brevo::AutoPlayer::Options options;
    options.firstLevel = first;
    options.lastLevel = last;
    brevo::AutoPlayer* bot = brevo::AutoPlayer::Install(options);
    bot->output = [verbose](const std::string& line) {
      if (verbose) std::printf("%s\n", line.c_str());
    };
    engine_->scenes().LoadScene(brevo::FIRST_SCENE);
    // What happened in a frame, for the log of slow frames.
    std::string& loaded = loadedThisFrame_;
    engine_->scenes().AddSceneLoadedListener([this](engine::Scene& scene) {
      loadedThisFrame_ += loadedThisFrame_.empty() ? "" : ", ";
      loadedThisFrame_ += scene.name();
    });
    Clock::time_point stepStart;
    int steps = 0;
    if (times) {
      engine::PhysicsWorld::Get().SetStepProbe([&](bool before) {
        if (before) {
          ++steps;
          stepStart = Clock::now();
        } else {
          times->bullet += Seconds(stepStart, Clock::now());
        }
      });
    }
    // As the app's headless loop: the game's clock is fixed at the start and follows the frames.
    engine::Clock::Fix(engine::Clock::NowLocalMillis(), engine::Clock::UtcOffsetSeconds());
    double simulatedMillis = 0.0;
    std::int64_t clockMillis = 0;
    for (int f = 0; f < MAX_FRAMES && !bot->finished(); ++f) {
      loaded.clear();
      steps = 0;
      const std::string dialogBefore = verbose ? TopDialog() : std::string();
      const Clock::time_point t0 = Clock::now();
      engine_->Tick(HEADLESS_DT);
      const double took = Seconds(t0, Clock::now());
      simulatedMillis += HEADLESS_DT * 1000.0;
      const auto due = static_cast<std::int64_t>(simulatedMillis);
      engine::Clock::Advance(due - clockMillis);
      clockMillis = due;
      if (!times) continue;
      times->frames.push_back(took);
      if (verbose && f > 0 && took > SLOW_FRAME) {
        const std::string dialogAfter = TopDialog();
        std::printf("slow frame %d: %.2f ms, scene %s, %d physics steps%s%s, top dialog %s%s%s\n", f, took * 1e3,
                    engine_->scenes().activeScene().name().c_str(), steps, loaded.empty() ? "" : ", loaded ",
                    loaded.c_str(), dialogBefore.c_str(), dialogAfter == dialogBefore ? "" : " -> ",
                    dialogAfter == dialogBefore ? "" : dialogAfter.c_str());
      }
    }
    if (times) engine::PhysicsWorld::Get().SetStepProbe(nullptr);
    return bot->records;
  }

 private:
  static std::string TopDialog() {
    const std::vector<engine::GameObject*> open = brevo::DialogManager::Instance()->dialogs();
    return open.empty() ? "(none)" : open.back()->name();
  }

  static constexpr std::uint32_t SEED = 1;
  static constexpr float AD_SECONDS = 3.0f;  // the app's default
  static constexpr double SLOW_FRAME = 0.002;
  bench::ScratchDir dir_{"brevo-bench"};
  std::string loadedThisFrame_;  // the scenes loaded in the frame being played
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<brevo::GameRoot> root_;
};

struct Played {
  double simulated = 0.0;
  double wall = 0.0;
  bool won = true;
};

// Levels first..last played in one session per iteration, as `brevo --headless --autoplay --levels`
// plays them; the clock runs from the first scene to the end of the flow after the last level.
Played PlayLevels(benchmark::State& state, int first, int last, FrameTimes* times = nullptr) {
  engine::Log::SetLevel(std::getenv("BREVO_BENCH_VERBOSE") ? engine::LogLevel::Warn : engine::LogLevel::Error);
  Played played;
  for (auto _ : state) {
    Session session;
    const auto t0 = Clock::now();
    const auto records = session.Play(first, last, times);
    played.wall += Seconds(t0, Clock::now());
    for (const auto& r : records) {
      played.simulated += r.simulatedSeconds;
      played.won = played.won && r.won;
    }
    if (records.size() != static_cast<std::size_t>(last - first + 1)) played.won = false;
  }
  state.counters["simulated_per_wall"] = played.wall > 0.0 ? played.simulated / played.wall : 0.0;
  state.counters["won"] = played.won ? 1 : 0;
  return played;
}

// One level in a fresh session, timed by the level's own clock: from its game scene standing ready
// (the game loads a level before the player starts it) to the end of the flow after it.
Played PlayOnce(int level) {
  Played played;
  Session session;
  const auto records = session.Play(level, level);
  for (const auto& r : records) {
    played.simulated += r.simulatedSeconds;
    played.wall += r.wallSeconds;
    played.won = played.won && r.won;
  }
  played.won = played.won && records.size() == 1;
  return played;
}

// The first level played in this process against the same level played again: what a cold level
// pays that a warm one does not. Registered first, so that nothing has warmed the process before.
void BM_FirstLevelColdThenWarm(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  Played cold, warm;
  for (auto _ : state) {
    cold = PlayOnce(1);
    warm = PlayOnce(1);
  }
  state.counters["won"] = cold.won && warm.won ? 1 : 0;
  bench_report::Report(state, {"first timed level (1) ÷ the same level warm, wall time", cold.wall / warm.wall,
                               warm.wall * 1e3, "ms", bench_report::Goal::AtMost, 1.25});
}
BENCHMARK(BM_FirstLevelColdThenWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelPlayedByBot(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  PlayLevels(state, level, level);
}
BENCHMARK(BM_LevelPlayedByBot)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelsInARowPlayedByBot(benchmark::State& state) {
  const int last = static_cast<int>(state.range(0));
  FrameTimes times;
  const Played played = PlayLevels(state, 1, last, &times);
  if (last != 20) return;
  bench_report::Report(state, {"levels 1-20 headless, simulated s per wall s", played.simulated / played.wall,
                               played.wall, "s", bench_report::Goal::AtLeast, 1400});
  const double bulletPerFrame = times.frames.empty() ? 0.0 : times.bullet / static_cast<double>(times.frames.size());
  bench_report::Report(state, {"headless frame ÷ the Bullet step inside it, levels 1-20", times.total() / times.bullet,
                               bulletPerFrame * 1e6, "us", bench_report::Goal::AtMost, 1.6});
  state.counters["frames"] = static_cast<double>(times.frames.size());
  state.counters["frames_over_2ms"] = times.overAfterFirst(0.002);
  bench_report::Report(state, {"worst frame after the first ÷ the 2 ms budget, levels 1-20",
                               times.worstAfterFirst() / 0.002, times.worstAfterFirst() * 1e3, "ms",
                               bench_report::Goal::AtMost, 1.0});
  // Without the start-up frames: what level changes, dialogs and play cost.
  bench_report::Report(state, {"worst frame after the first 5 ÷ the 2 ms budget, levels 1-20",
                               times.worstAfter(FIRST_FRAMES) / 0.002, times.worstAfter(FIRST_FRAMES) * 1e3, "ms",
                               bench_report::Goal::AtMost, 1.0});
  bench_report::Report(state, {"worst frame after the first ÷ the median frame, levels 1-20",
                               times.worstAfterFirst() / times.median(), times.median() * 1e6, "us",
                               bench_report::Goal::AtMost, 2e-3 / times.median()});
}
BENCHMARK(BM_LevelsInARowPlayedByBot)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
