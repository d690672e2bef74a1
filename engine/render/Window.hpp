#pragma once
// The game's window and its OpenGL 3.3 core context. One per process; it outlives engines, so tests
// that make a fresh engine each keep the same context. With SDL's offscreen driver (no display,
// SDL_VIDEODRIVER=offscreen) the window is invisible and GL runs through EGL (llvmpipe on CI).
//
// GPU objects remember the context generation they were made in: after Close and a new Open they
// upload again instead of using dead names.
#include <string>

struct SDL_Window;

namespace engine {

class Window {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;
  // The smallest window the game's interface is laid out for (see SetMinimumSize).
  static constexpr int MIN_WIDTH = 360;
  static constexpr int MIN_HEIGHT = 360;

  // Where a window lies on the desktop, in screen coordinates, outside full screen.
  struct Placement {
    int x = 0, y = 0, width = DEFAULT_WIDTH, height = DEFAULT_HEIGHT;
  };

  // Opens the window (resizable) and makes its context current. False, with the reason logged,
  // when SDL video or a GL 3.3 core context is unavailable; the caller then runs headless.
  static bool Open(int width, int height, const std::string& title, bool visible = true);
  // The window manager keeps the window at least this big from now on; a smaller window grows to
  // it at once. (Tests drawing into tiny windows simply never set one.)
  static void SetMinimumSize(int width, int height);
  // Resizes the window (never below the minimum); the next frame is drawn and laid out at the new
  // size.
  static void SetSize(int width, int height);
  // Moves the window's top-left corner there when enough of it would lie on a display to grab it
  // (its top band, where the title bar is); false, and the window stays, otherwise.
  static bool MoveTo(int x, int y);
  // Whether a window at that placement would show its top band on one of the displays.
  static bool OnSomeDisplay(const Placement& p);
  // The window's place and size now into out; false (out untouched) in full screen, maximised or
  // minimised, and while no window is open.
  static bool CurrentPlacement(Placement& out);
  static void Close();
  static bool isOpen();
  // Whether anyone can see the window: false while none is open, when it is hidden or minimised,
  // and always with SDL's offscreen video driver, which has no display.
  static bool isShown();
  // Shows the frame drawn into the window's back buffer.
  static void Swap();
  // Size of the drawable area in pixels.
  static int DrawableWidth();
  static int DrawableHeight();
  static SDL_Window* handle();
  // Full screen on the window's display (desktop resolution) or back to the window; false, logged,
  // when the platform refuses.
  static bool SetFullscreen(bool fullscreen);
  static bool isFullscreen();
  // Bumped by every Open; 0 while no context was ever made.
  static unsigned contextGeneration();
  // Whether the GL context is the ES-compatible path (never on desktop today; kept for the port).
  static bool isGles();
};

}  // namespace engine
