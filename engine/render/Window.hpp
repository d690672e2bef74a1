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

  // Opens the window (resizable) and makes its context current. False, with the reason logged,
  // when SDL video or a GL 3.3 core context is unavailable; the caller then runs headless.
  static bool Open(int width, int height, const std::string& title, bool visible = true);
  static void Close();
  static bool isOpen();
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
