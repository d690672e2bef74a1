#include "engine/input/EventPump.hpp"

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"

namespace engine {
namespace {

// The window's state as the events told it, per engine.
struct WindowState : EngineService {
  bool focused = true;
  bool minimized = false;
};

void Update(WindowState& w) { Engine::Get().SetInBackground(!w.focused || w.minimized); }

}  // namespace

bool EventPump::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return false;
  Engine& engine = Engine::Get();
  if (e.type == SDL_WINDOWEVENT) {
    WindowState& w = engine.Service<WindowState>();
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        w.focused = true;
        engine.SendApplicationFocus(true);
        Update(w);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        w.focused = false;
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
  bool open = true;
  while (SDL_PollEvent(&e)) open = Handle(e) && open;
  return open;
}

bool EventPump::WaitAndPump(int millis) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, millis) == 0) return true;
  const bool open = Handle(e);
  return Pump() && open;
}

}  // namespace engine
