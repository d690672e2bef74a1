// What the start-up check of every level template adds to the start: the check alone (level files
// read and walked, nested templates parsed cold) against the whole start of a headless game from
// its first scene until the game scene stands ready, measured in the same process. The row is the
// check ÷ the start without it (target: at most 0.05).
#include "bench/BenchReport.hpp"
#include "bench/ScratchDir.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Renderer.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/LevelCheck.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float HEADLESS_DT = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 60 * 30;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One start of the game as the app starts it headless, with a fresh profile; the seconds from the
// first scene to a game scene whose run controller stands ready, and the seconds of the level
// check run once more on the booted game with the template cache emptied.
struct Start {
  double startSeconds = 0;
  double checkSeconds = 0;
  bool ready = false;
};

Start OneStart() {
  Start out;
  const bench::ScratchDir dir("brevo-bench");
  engine::DataDir::Set(dir.path().string());
  {
    const auto t0 = std::chrono::steady_clock::now();
    auto engine = std::make_unique<engine::Engine>();
    auto root = std::make_unique<brevo::GameRoot>();
    engine->Seed(1);
    brevo::DesktopSdkSettings sdk;
    brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(sdk));
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    engine::KeyValueStore::Get().Open(dir.file("store.db"));
    brevo::SetUpGame();
    engine::Renderer::Get().SetRecordLayersWithoutGpu(false);
    engine->scenes().LoadScene(brevo::FIRST_SCENE);
    for (int f = 0; f < MAX_FRAMES && !out.ready; ++f) {
      engine->Tick(HEADLESS_DT);
      out.ready = brevo::BrevoGameView::InScene(&engine->scenes().activeScene()) != nullptr;
    }
    out.startSeconds = Seconds(t0);

    engine::Resources::UnloadUnused();
    const auto t1 = std::chrono::steady_clock::now();
    out.ready = brevo::LevelCheck::CheckAll(brevo::ConfigMan::Instance()->levelConfigs) && out.ready;
    out.checkSeconds = Seconds(t1);
    root.reset();
    engine::KeyValueStore::Get().Close();
  }
  return out;
}

void BM_LevelCheckAgainstStartUp(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  std::vector<double> ratios;
  double start = 0;
  bool ready = true;
  for (auto _ : state) {
    const Start s = OneStart();
    ready = ready && s.ready;
    start += s.startSeconds;
    ratios.push_back(s.checkSeconds / std::max(1e-9, s.startSeconds - s.checkSeconds));
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ready"] = ready ? 1 : 0;
  bench_report::Report(state, {"level check ÷ start-up without it (median)", ratios[ratios.size() / 2],
                               1000.0 * start / static_cast<double>(ratios.size()), "ms", bench_report::Goal::AtMost,
                               0.05});
}
BENCHMARK(BM_LevelCheckAgainstStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
