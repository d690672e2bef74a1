// The game's loop in a web page: one frame per call of the page's frame callback.
#include "app/GameHost.hpp"

#ifdef __EMSCRIPTEN__

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/EventPump.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/FrameTimeOverlay.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/BrevoGameView.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace brevo::app {
namespace {
std::int64_t pageFrames = 0;
bool pageRunning = false;
// What the game held when the loop ended, after which the managers are gone.
int finalLevel = 0;
int finalDiamonds = 0;
int exitCode = 0;
}  // namespace

void GameHost::RunInPage(std::unique_ptr<engine::Engine> engineOwner, std::unique_ptr<std::optional<GameRoot>> root) {
  struct Loop {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<std::optional<GameRoot>> root;
    Uint64 last = 0;
    double freq = 1.0;
    std::int64_t frames = 0;
  };
  auto loop = std::make_shared<Loop>();
  loop->engine = std::move(engineOwner);
  loop->root = std::move(root);
  loop->last = SDL_GetPerformanceCounter();
  loop->freq = static_cast<double>(SDL_GetPerformanceFrequency());
  engine::FrameTimeOverlay::Get().SetVisible(options_.showFps);
  engine::Renderer::Get().passClock().SetFinishEachPass(options_.renderTiming);
  pageRunning = true;
  engine::Browser::RunFrames(
      [this, loop] {
        engine::Engine& engine = *loop->engine;
        if ((options_.frames >= 0 && loop->frames >= options_.frames) || engine.quitRequested()) return false;
        if (!engine::EventPump::Pump()) return false;
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.Tick(static_cast<float>(static_cast<double>(now - loop->last) / loop->freq));
        loop->last = now;
        HandleWindowKeys();
        ++loop->frames;
        pageFrames = loop->frames;
        return true;
      },
      [loop] {
        engine::Log::Info("page run ended after {} frames", loop->frames);
        pageRunning = false;
        exitCode = loop->engine->exitCode();
        if (PlayerMan::HasInstance()) {
          finalLevel = PlayerMan::Instance()->GetLevel();
          finalDiamonds = PlayerMan::Instance()->GetDiamonds();
        }
        loop->engine->SendApplicationQuit();
        loop->root->reset();
        // The engine, its store and the window stay: a page is left, never closed, so every write
        // already reached the browser's storage on its own (KeyValueStore) and nothing is flushed
        // here; the canvas keeps the last frame.
      });
}

}  // namespace brevo::app

// What the page (and its browser test) can ask the running game: the active scene, whether a run
// of the level is under way, the player's level and diamonds as the game holds them, the frames run so far, and whether saved files are
// still being copied to the browser's storage. JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brevo_state() {
  static std::string text;
  nlohmann::json state;
  state["running"] = brevo::app::pageRunning;
  state["frames"] = brevo::app::pageFrames;
  state["persisting"] = engine::Browser::Persisting();
  if (!brevo::app::pageRunning && brevo::app::pageFrames > 0) {
    state["exitCode"] = brevo::app::exitCode;
    state["finalLevel"] = brevo::app::finalLevel;
    state["finalDiamonds"] = brevo::app::finalDiamonds;
  }
  if (engine::Engine* e = engine::Engine::TryGet(); e && brevo::app::pageRunning) {
    state["scene"] = e->scenes().activeScene().name();
    const brevo::BrevoGameView* view = engine::FindObjectOfType<brevo::BrevoGameView>(true);
    state["runStarted"] = view && view->IsRunning();
  }
  if (brevo::PlayerMan::HasInstance()) {
    state["level"] = brevo::PlayerMan::Instance()->GetLevel();
    state["diamonds"] = brevo::PlayerMan::Instance()->GetDiamonds();
  }
  text = state.dump();
  return text.c_str();
}

#endif
