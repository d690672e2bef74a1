#include "app/GameHost.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioBackendLog.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/EventPump.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/FrameLimiter.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/FrameTimeOverlay.hpp"
#include "engine/ui/UiDump.hpp"
#include "game/boot/DialogPreview.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/DesktopSdkPresenter.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/services/LanguageChoice.hpp"

#include <SDL.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include <stdlib.h>

namespace brevo::app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

constexpr float HEADLESS_DT = 1.0f / 60.0f;
constexpr const char* SETTINGS_FILE = "settings.json";
constexpr int BACKGROUND_WAIT_MILLIS = 100;
// Without --frames a headless run has no end of its own; it stops after ten simulated seconds.
constexpr std::int64_t HEADLESS_DEFAULT_FRAMES = 600;

bool DisplayAvailable() {
  if constexpr (engine::Browser::IN_BROWSER) return true;  // the page is the display
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// A fresh folder under the system's temporary folder, removed again with this object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "brevo-bot-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      engine::Log::Error("could not make a temporary data folder: {}", std::strerror(errno));
      return;
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (ec) engine::Log::Warn("could not remove the temporary data folder {}: {}", path_.string(), ec.message());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

GameHost::GameHost(AppOptions options) : options_(std::move(options)) {}

int GameHost::Run() {
  // The console shows what went wrong; --verbose adds the information lines (never hiding the
  // debug lines a BREVO_LOG=debug asked for). The log file takes everything either way.
  if (options_.verbose && engine::Log::Level() > engine::LogLevel::Info) {
    engine::Log::SetLevel(engine::LogLevel::Info);
  }
  engine::AudioBackendLog::Configure(options_.verbose);
  if (!options_.logFile.empty()) engine::Log::SetFile(options_.logFile);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (!options_.replayFile.empty()) {
    std::string error;
    if (!tape_.LoadReplay(options_, error)) {
      engine::Log::Error("--replay {}: {}; nothing was played", options_.replayFile, error);
      return 2;
    }
  }
  if (!options_.headless && !DisplayAvailable()) {
    if (options_.screenshot.empty()) {
      engine::Log::Warn("no display found, running headless");
      options_.headless = true;
      if (!options_.autoplay && options_.frames < 0 && !tape_.replaying()) {
        // Nothing to show and nobody to play: the bot shows the first levels instead.
        engine::Log::Info("the bot plays levels 1-3");
        options_.autoplay = true;
        options_.firstLevel = 1;
        options_.lastLevel = 3;
      }
    } else {
      // A picture is wanted: draw into an invisible offscreen window instead.
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
  }
  if (options_.headless && !options_.screenshot.empty()) {
    engine::Log::Error("--screenshot needs rendering; it cannot be combined with --headless");
    return 2;
  }

  // The bot plays from level 1 and would rewind the player's own save: unless told where, it
  // plays in a folder of its own that goes with it.
  std::optional<ScratchFolder> botFolder;
  std::string dataDir = options_.dataDir.empty() ? engine::DataDir::DefaultDir() : options_.dataDir;
  if (options_.autoplay && options_.dataDir.empty()) {
    botFolder.emplace();
    if (botFolder->path().empty()) return 1;
    dataDir = botFolder->path().string();
    engine::Log::Warn("the bot plays in the temporary data folder {}, removed at exit (--data-dir keeps it)", dataDir);
  }
  engine::DataDir::Set(dataDir);
  ApplySettingsFile(options_, engine::DataDir::File(SETTINGS_FILE));
  if (!options_.assetsDir.empty()) engine::Resources::SetRoot(options_.assetsDir);

  std::string startError;
  start_ = tape_.ResolveStart(options_, startError);
  if (!startError.empty()) {
    engine::Log::Error("{}", startError);
    return 2;
  }
  // On the heap: in a web page they outlive this function (RunInPage).
  auto engineOwner = std::make_unique<engine::Engine>();
  engine::Engine& engine = *engineOwner;
  engine.Seed(start_.seed);
  // A run that must come out the same every time reads no wall clock after this point: its
  // clock starts at the chosen (or recorded) time and follows the frames, and a background
  // scene load comes on its earliest frame however fast the worker is.
  clockFixed_ = options_.headless || tape_.replaying() || !options_.recordFile.empty() || !options_.startTime.empty() ||
                !options_.screenshot.empty();
  if (clockFixed_) engine::Clock::Fix(start_.clockMillis, start_.utcOffsetSeconds);
  engine.scenes().SetWaitForBackgroundWork(clockFixed_);
  engine::HttpClient::Get().SetWaitForAnswers(clockFixed_);
  // Everything that lives as long as the game, made in one order and taken down in the reverse
  // one before the engine goes.
  auto rootOwner = std::make_unique<std::optional<GameRoot>>();
  std::optional<GameRoot>& root = *rootOwner;
  root.emplace();
  if (!options_.serverConfigUrl.empty()) AppState::Instance()->UnionAdsUrl = options_.serverConfigUrl;
  if (!options_.feedbackEmail.empty()) AppState::Instance()->FeedBackEmail = options_.feedbackEmail;
  AppState::Instance()->debug = options_.debug;
  AppState::Instance()->language = LanguageChoice::LanguageOfOption(options_.lang);
  engine::Log::Info("brevo {} starting, data folder {}", BREVO_VERSION, engine::DataDir::Get());

  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  store.Open(engine::DataDir::File("store.db"));
  // A scene load is the safe point to fold the store's log into the database.
  engine.scenes().AddSceneLoadedListener([](engine::Scene&) { engine::KeyValueStore::Get().StartCheckpoint(); });
  // The loading scene sets it again; a scene previewed with --scene never passes there.
  LanguageChoice::ApplyStartLanguage();

  DesktopSdkSettings sdk;
  sdk.ads = DesktopSdkSettings::ParseAdReadiness(options_.ads).value_or(AdReadiness::Always);
  sdk.adSeconds = options_.adSeconds;
  sdk.adSeed = start_.adSeed;
  sdk.launchExternal = true;
  AndroidUtils::SetSdk(std::make_unique<DesktopSdk>(sdk));
  DesktopSdkPresenter::Install();

  SetUpGame();
  if (!options_.previewDialog.empty()) {
    if (!DialogPreview::Known(options_.previewDialog)) {
      engine::Log::Error("--preview-dialog {}: no such dialog; known: {}", options_.previewDialog,
                         fmt::join(DialogPreview::Names(), ", "));
      return 2;
    }
    DialogPreview::OpenWhenGameIsReady(options_.previewDialog);
  }
  if (options_.autoplay) {
    AutoPlayer::Options bot;
    bot.firstLevel = options_.firstLevel;
    bot.lastLevel = options_.lastLevel;
    bot.steers = options_.bot != "idle";
    AutoPlayer::Install(bot);
  }
  if (!engine.scenes().LoadScene(options_.scene.empty() ? FIRST_SCENE : options_.scene)) return 2;

  if constexpr (engine::Browser::IN_BROWSER) {
    if (!options_.headless && OpenWindow()) {
      engine::AudioSystem::Get().Open(engine::AudioOutput::Device);
      RunInPage(std::move(engineOwner), std::move(rootOwner));
      return 0;
    }
  }
  int code = 0;
  if (!options_.headless && OpenWindow()) {
    // Open the sound device now rather than on the first button press.
    engine::AudioSystem::Get().Open(engine::AudioOutput::Device);
    code = RunWindowed();
    if (!DumpUi(engine::Window::DrawableWidth(), engine::Window::DrawableHeight())) code = 1;
    CloseWindow();
  } else {
    // Simulated time runs far ahead of the wall clock: sounds follow game frames, unheard.
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    // Without a GPU the interface is not laid out unless its layers are recorded, and some game
    // timings follow that layout: a recorded or replayed run records them, so that it plays the
    // same headless as in a window; a plain headless run saves the time.
    engine::Renderer::Get().SetRecordLayersWithoutGpu(tape_.replaying() || !options_.recordFile.empty());
    code = RunHeadless();
    if (!DumpUi(engine::Device::ScreenWidth(), engine::Device::ScreenHeight())) code = 1;
  }
  code = tape_.Finish(code);
  engine.SendApplicationQuit();
  // The game's objects may still write the profile as they go: the store closes after them.
  root.reset();
  store.Close();
  return code;
}

int GameHost::RunHeadless() {
  if (!BeginTape()) return 2;
  std::int64_t frames = options_.frames >= 0 ? options_.frames : HEADLESS_DEFAULT_FRAMES;
  if (tape_.replaying()) {
    frames = options_.frames >= 0 ? std::min(options_.frames, tape_.replayFrames()) : tape_.replayFrames();
  } else if (options_.autoplay && options_.frames < 0) {
    // The bot ends the run itself; this only bounds a bot that got stuck.
    frames = static_cast<std::int64_t>(options_.lastLevel - options_.firstLevel + 1) * 400 * 60;
  }
  engine::Engine& engine = engine::Engine::Get();
  for (std::int64_t f = 0; f < frames && !stopRequested && !engine.quitRequested(); ++f) {
    float dt = HEADLESS_DT;
    if (!tape_.Step(dt)) break;
    engine.Tick(dt);
    AdvanceClock(dt);
  }
  engine::Log::Info("headless run ended after {} frames in scene {}", engine.time().frameCount,
                    engine.scenes().activeScene().name());
  if (options_.autoplay) {
    const AutoPlayer* bot = engine::FindObjectOfType<AutoPlayer>(true);
    if (!bot || !bot->finished()) {
      engine::Log::Error("the bot did not finish its levels before the run ended");
      return 1;
    }
  }
  return engine.exitCode();
}

bool GameHost::BeginTape() {
  if (tape_.replaying()) {
    tape_.BeginReplay();
    engine::Log::Info("replaying {} ({} frames); the player's input is ignored", options_.replayFile, tape_.replayFrames());
    return true;
  }
  if (options_.recordFile.empty()) return true;
  std::string error;
  if (!tape_.StartRecording(options_, start_, error)) {
    engine::Log::Error("--record {}: {}", options_.recordFile, error);
    return false;
  }
  return true;
}

void GameHost::AdvanceClock(float dt) {
  if (!clockFixed_) return;
  clockSimulatedMillis_ += dt * 1000.0;
  const auto due = static_cast<std::int64_t>(clockSimulatedMillis_);
  engine::Clock::Advance(due - clockAdvancedMillis_);
  clockAdvancedMillis_ = due;
}

bool GameHost::OpenWindow() {
  // A click that also focuses the window still counts as a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  window_ = ReadWindowSettings(engine::DataDir::File(SETTINGS_FILE));
  // The command line's size wins over the remembered one, and then the place goes with it.
  if (options_.sizeGiven) window_ = {};
  const int width = window_.placement ? window_.placement->width : options_.width;
  const int height = window_.placement ? window_.placement->height : options_.height;
  if (!engine::Window::Open(std::max(width, engine::Window::MIN_WIDTH), std::max(height, engine::Window::MIN_HEIGHT),
                            "Brevo")) {
    return false;
  }
  // The interface is laid out for windows from 360 x 360 up; the player cannot drag it smaller.
  engine::Window::SetMinimumSize(engine::Window::MIN_WIDTH, engine::Window::MIN_HEIGHT);
  RestoreWindowState();
  engine::Input::Get().SetScreenSize(engine::Window::DrawableWidth(), engine::Window::DrawableHeight());
  return true;
}

void GameHost::RestoreWindowState() {
  if (window_.placement) engine::Window::MoveTo(window_.placement->x, window_.placement->y);
  engine::Window::Placement now;
  if (engine::Window::CurrentPlacement(now)) window_.placement = now;
  if (window_.fullscreen) engine::Window::SetFullscreen(true);
  engine::Log::Info("window {}x{} at {},{}{}", engine::Window::DrawableWidth(), engine::Window::DrawableHeight(),
                    window_.placement ? window_.placement->x : 0, window_.placement ? window_.placement->y : 0,
                    engine::Window::isFullscreen() ? ", full screen" : "");
}

void GameHost::SaveWindowState() {
  engine::Window::Placement now;
  if (engine::Window::CurrentPlacement(now)) window_.placement = now;
  window_.fullscreen = engine::Window::isFullscreen();
  SaveWindowSettings(engine::DataDir::File(SETTINGS_FILE), window_);
}

void GameHost::CloseWindow() {
  SaveWindowState();
  engine::Window::Close();
  SDL_Quit();
}

bool GameHost::DumpUi(int width, int height) const {
  return options_.dumpUi.empty() || engine::UiDump::Write(options_.dumpUi, width, height);
}

void GameHost::HandleWindowKeys() {
  const engine::Input& input = engine::Input::Get();
  if (input.GetKeyDown(engine::Key::F11)) engine::Window::SetFullscreen(!engine::Window::isFullscreen());
  if (input.GetKeyDown(engine::Key::F3)) {
    engine::FrameTimeOverlay& overlay = engine::FrameTimeOverlay::Get();
    overlay.SetVisible(!overlay.visible());
  }
}

int GameHost::RunWindowed() {
  engine::Engine& engine = engine::Engine::Get();
  if (!BeginTape()) return 2;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // A screenshot run steps a fixed frame time so the picture is the same every time.
  const bool fixedStep = !options_.screenshot.empty();
  // Where vsync is not honoured the loop would draw as fast as it can; a screenshot run needs no
  // cap, its frames are not watched.
  engine::FrameLimiter limiter(fixedStep ? 0 : options_.fpsCap);
  engine::FrameTimeOverlay::Get().SetVisible(options_.showFps);
  engine::Renderer::Get().passClock().SetFinishEachPass(options_.renderTiming);
  if (options_.msaa) engine::Quality::Get().SetPlayerAntiAliasing(*options_.msaa);
  const Uint64 started = last;
  std::int64_t f = 0;
  for (; (options_.frames < 0 || f < options_.frames) && !stopRequested && !engine.quitRequested(); ++f) {
    // In the background (window unfocused or minimised) the game stands still: nothing to draw
    // but the events that bring it back.
    if (engine.inBackground() ? !engine::EventPump::WaitAndPump(BACKGROUND_WAIT_MILLIS) : !engine::EventPump::Pump()) {
      break;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = fixedStep ? HEADLESS_DT : static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    if (!tape_.Step(dt)) break;
    engine.Tick(dt);
    AdvanceClock(dt);
    HandleWindowKeys();
    // Remembered while windowed, so that leaving in full screen still saves the window's place.
    if (engine::Window::Placement placement; engine::Window::CurrentPlacement(placement)) window_.placement = placement;
    limiter.Wait();
  }
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) / freq;
  engine::Log::Info("window run ended after {} frames in {:.2f} s ({:.1f} frames per second)", f, seconds,
                    seconds > 0.0 ? static_cast<double>(f) / seconds : 0.0);
  if (options_.renderTiming) {
    const engine::Renderer& renderer = engine::Renderer::Get();
    const engine::RenderStats& st = renderer.stats();
    engine::Log::Info("render passes: {}", renderer.passClock().average().Describe());
    engine::Log::Info("last frame: {} draw calls ({} opaque, {} transparent, {} interface), {} culled, {}x MSAA",
                      st.drawCalls, st.opaqueDraws, st.transparentDraws, st.uiDrawCalls, st.culled, renderer.samples());
  }
  if (!options_.screenshot.empty() && !engine::Renderer::Get().SaveScreenshot(options_.screenshot)) return 1;
  return engine.exitCode();
}

}  // namespace brevo::app
