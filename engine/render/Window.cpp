#include "engine/render/Window.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
unsigned generation = 0;

void SetContextAttributes() {
#ifdef __EMSCRIPTEN__
  // A page's GL is WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene draws into its own framebuffer with depth; the window only receives the result.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

bool Window::Open(int width, int height, const std::string& title, bool visible) {
  if (window) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("cannot start the video system: {}", SDL_GetError());
    return false;
  }
  SetContextAttributes();
  // No high-DPI drawable: touches arrive in window points, and the UI and the cameras work in
  // drawable pixels, so the two must be the same size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (!visible) flags |= SDL_WINDOW_HIDDEN;
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) {
    Log::Error("cannot open a window of {}x{}: {}", width, height, SDL_GetError());
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  // The shaders are written for GL 3.3 core and for GLES 3.0.
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
    Log::Error("OpenGL 3.3 or OpenGL ES 3.0 is needed, the driver gives {}.{}", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    Close();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  ++generation;
  Log::Info("OpenGL {} on {} ({} video driver)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
  return true;
}

bool Window::SetFullscreen(bool fullscreen) {
  if (!window) return false;
  if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warn("window: full screen {} failed: {}", fullscreen ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

void Window::SetMinimumSize(int width, int height) {
  if (!window) return;
  SDL_SetWindowMinimumSize(window, width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w < width || h < height) SDL_SetWindowSize(window, std::max(w, width), std::max(h, height));
}

void Window::SetSize(int width, int height) {
  if (!window) return;
  int minW = 0, minH = 0;
  SDL_GetWindowMinimumSize(window, &minW, &minH);
  SDL_SetWindowSize(window, std::max(width, minW), std::max(height, minH));
}

bool Window::OnSomeDisplay(const Placement& p) {
  // The top band of the window, as tall as a title bar and not quite its whole width: it must
  // meet a display for the player to grab the window again.
  constexpr int GRAB_BAND = 32;
  constexpr int GRAB_WIDTH = 64;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    const int left = std::max(p.x, bounds.x), right = std::min(p.x + p.width, bounds.x + bounds.w);
    const int top = std::max(p.y, bounds.y), bottom = std::min(p.y + GRAB_BAND, bounds.y + bounds.h);
    if (right - left >= std::min(GRAB_WIDTH, p.width) && bottom - top >= GRAB_BAND / 2) return true;
  }
  return false;
}

bool Window::MoveTo(int x, int y) {
  if (!window) return false;
  Placement p;
  SDL_GetWindowSize(window, &p.width, &p.height);
  p.x = x;
  p.y = y;
  if (!OnSomeDisplay(p)) {
    Log::Warn("window: the remembered place {},{} is off every display; left where it is", x, y);
    return false;
  }
  SDL_SetWindowPosition(window, x, y);
  return true;
}

bool Window::CurrentPlacement(Placement& out) {
  if (!window) return false;
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return false;
  SDL_GetWindowPosition(window, &out.x, &out.y);
  SDL_GetWindowSize(window, &out.width, &out.height);
  return true;
}

bool Window::isFullscreen() {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::Close() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  context = nullptr;
  window = nullptr;
}

bool Window::isOpen() { return window != nullptr && context != nullptr; }

bool Window::isShown() {
  if (!isOpen() || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "offscreen") != 0;
}

void Window::Swap() {
  if (window) SDL_GL_SwapWindow(window);
}

int Window::DrawableWidth() {
  int w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
  return w;
}

int Window::DrawableHeight() {
  int w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
  return h;
}

SDL_Window* Window::handle() { return window; }
unsigned Window::contextGeneration() { return generation; }
bool Window::isGles() { return window && !epoxy_is_desktop_gl(); }

}  // namespace engine
