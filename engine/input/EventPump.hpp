#pragma once
// The platform's event queue, read once a frame. Touches, the mouse and keys go to Input, a new
// window size to Input's screen, a request to close to the caller, and the window's focus and
// minimising become the app's background state as a phone's platform reports it
// (Engine::SetInBackground): a window that lost its focus or was minimised is a game in the
// background, and it comes back when the window is both shown and focused again.
#include <SDL.h>

namespace engine {

class EventPump {
 public:
  // Handles every waiting event; false once the window was asked to close.
  static bool Pump();
  // Waits up to `millis` for an event (a game in the background has nothing to draw), then pumps.
  static bool WaitAndPump(int millis);
  // One event; false for a request to close.
  static bool Handle(const SDL_Event& e);
};

}  // namespace engine
