/*
 * Drains SDL's event queue and sorts it: a quit request becomes the return value, focus and
 * visibility changes go to the engine, and each event that a replay does not drop is also passed
 * to Input. Handle is the single gate, fed by both Pump and WaitAndPump. WindowState keeps focus
 * and minimising between events, and Update folds the two into the engine's background flag,
 * telling an active recorder when it flips.
 */
#include "engine/input/EventPump.hpp"

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecorder.hpp"

namespace engine {
namespace {

// The window's state as the events told it, per engine.
struct WindowState : EngineService {
  bool focused = true;
  bool minimized = false;
};

void Update(WindowState& w) {
  Engine& engine = Engine::Get();
  const bool background = !w.focused || w.minimized;
  // Compared before SetInBackground replaces the old value, so a recording notes only real flips:
  // losing focus and then being minimised gives one entry, not two.
  if (background != engine.inBackground()) {
    if (InputRecorder* r = InputRecorder::Active()) r->NoteWindow({InputRecording::WindowChange::Kind::Background, background, 0, 0});
  }
  engine.SetInBackground(background);
}

void NoteFocus(bool focused) {
  if (InputRecorder* r = InputRecorder::Active()) r->NoteWindow({InputRecording::WindowChange::Kind::Focus, focused, 0, 0});
}

// During a replay the player's touches, keys and focus are not the run's: only a request to
// close and the window's size (which the drawing needs) get through.
bool PlayerIgnored(const SDL_Event& e) {
  const InputRecorder* r = InputRecorder::Active();
  if (!r || !r->replaying()) return false;
  return e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED;
}

}  // namespace

bool EventPump::Handle(const SDL_Event& e) {
  // Tested ahead of the replay filter, which would otherwise swallow the request.
  if (e.type == SDL_QUIT) return false;
  if (PlayerIgnored(e)) return true;
  Engine& engine = Engine::Get();
  if (e.type == SDL_WINDOWEVENT) {
    WindowState& w = engine.Service<WindowState>();
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        w.focused = true;
        NoteFocus(true);
        engine.SendApplicationFocus(true);
        Update(w);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        w.focused = false;
        NoteFocus(false);
        engine.SendApplicationFocus(false);
        Update(w);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        w.minimized = true;
        Update(w);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        w.minimized = false;
        Update(w);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        Input::Get().SetScreenSize(e.window.data1, e.window.data2);
        break;
      default:
        break;
    }
  }
  Input::Get().HandleEvent(e);
  return true;
}

bool EventPump::Pump() {
  SDL_Event e;
  // The loop calls Handle before it looks at open, so events queued behind a quit request are
  // still handled and none of them can turn false back into true.
  bool open = true;
  while (SDL_PollEvent(&e)) open = Handle(e) && open;
  return open;
}

bool EventPump::WaitAndPump(int millis) {
  SDL_Event e;
  // Zero means no event came in time, which leaves the window open.
  if (SDL_WaitEventTimeout(&e, millis) == 0) return true;
  const bool open = Handle(e);
  // Pump stands first so that the short circuit cannot skip the rest of the queue.
  return Pump() && open;
}

}  // namespace engine
