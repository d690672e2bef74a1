// Simulated seconds per wall second of whole levels played by the bot headless: the game scene,
// the shipped level, physics, slicing and the bot's steering, at the headless frame time. The
// figure is the ratio of the two clocks measured over the same run (target: at least 300).
#include "engine/assets/SceneFiles.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float HEADLESS_DT = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 60 * 60 * 10;

// One headless game with a fresh profile in a folder of its own.
class Session {
 public:
  // With `boot`, the game starts as the app starts it: the first scene, the loading scenes, the
  // desktop SDK with adverts always ready.
  explicit Session(bool boot = false) : boot_(boot) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "brevo-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : std::filesystem::temp_directory_path().string();
    engine::DataDir::Set(dir_);
    engine_ = std::make_unique<engine::Engine>();
    root_ = std::make_unique<brevo::GameRoot>();
    engine_->Seed(1);
    brevo::AppState::Instance()->GamePrefix = "Brevo/";
    brevo::AppState::Instance()->ScenePrefix = "Brevo_";
    if (boot_) {
      brevo::DesktopSdkSettings sdk;
      brevo::AndroidUtils::SetSdk(std::make_unique<brevo::DesktopSdk>(sdk));
    } else {
      brevo::RecordingSdk::Install();
    }
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    engine::KeyValueStore::Get().Open(dir_ + "/store.db");
    // As the app's headless runs: every component type registered, no interface recording.
    brevo::SetUpGame();
    engine::Renderer::Get().SetRecordLayersWithoutGpu(false);
    if (!boot_) {
      brevo::PlayerMan::Instance()->InitData();
      brevo::ConfigMan::Instance()->Reload();
    }
  }
  ~Session() {
    root_.reset();
    engine::KeyValueStore::Get().Close();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Plays the levels with the bot; the records of the levels played.
  std::vector<brevo::AutoPlayer::LevelRecord> Play(int first, int last) {
    brevo::AutoPlayer::Options options;
    options.firstLevel = first;
    options.lastLevel = last;
    brevo::AutoPlayer* bot = brevo::AutoPlayer::Install(options);
    bot->output = [](const std::string& line) {
      if (std::getenv("BREVO_BENCH_VERBOSE")) std::printf("%s\n", line.c_str());
    };
    engine_->scenes().LoadScene(boot_ ? brevo::FIRST_SCENE : "Brevo_GameScene");
    for (int f = 0; f < MAX_FRAMES && !bot->finished(); ++f) engine_->Tick(HEADLESS_DT);
    return bot->records;
  }

 private:
  bool boot_;
  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<brevo::GameRoot> root_;
};

// Levels first..last played in one session, as `brevo --headless --autoplay --levels` plays them.
void PlayLevels(benchmark::State& state, int first, int last, bool boot = false) {
  engine::Log::SetLevel(std::getenv("BREVO_BENCH_VERBOSE") ? engine::LogLevel::Warn : engine::LogLevel::Error);
  double simulated = 0.0, wall = 0.0;
  bool won = true;
  for (auto _ : state) {
    Session session(boot);
    const auto t0 = std::chrono::steady_clock::now();
    const auto records = session.Play(first, last);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& r : records) {
      simulated += r.simulatedSeconds;
      won = won && r.won;
    }
    if (records.size() != static_cast<std::size_t>(last - first + 1)) won = false;
  }
  state.counters["simulated_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["won"] = won ? 1 : 0;
}

void BM_LevelPlayedByBot(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  PlayLevels(state, level, level);
}
BENCHMARK(BM_LevelPlayedByBot)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelsInARowPlayedByBot(benchmark::State& state) { PlayLevels(state, 1, static_cast<int>(state.range(0))); }
BENCHMARK(BM_LevelsInARowPlayedByBot)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// From the first scene, with the loading scenes, adverts and dialogs of a real start.
void BM_LevelsFromBootPlayedByBot(benchmark::State& state) {
  PlayLevels(state, 1, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_LevelsFromBootPlayedByBot)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
