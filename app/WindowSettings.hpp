#pragma once
// The window's place, size and full-screen state between runs, kept as "window" in settings.json
// in the data folder beside the player's other settings. Reading never fails the start: a missing
// or broken entry is logged and the window opens as the command line or the defaults say.
// Writing keeps every other key of the file.
#include "engine/render/Window.hpp"

#include <optional>
#include <string>

namespace brevo::app {

struct WindowSettings {
  std::optional<engine::Window::Placement> placement;  // the last windowed place and size
  bool fullscreen = false;
};

// The "window" entry of the settings file at path (nothing when there is none).
WindowSettings ReadWindowSettings(const std::string& path);
// Writes the entry into the file at path, keeping its other keys; false, logged, when it cannot.
bool SaveWindowSettings(const std::string& path, const WindowSettings& settings);

}  // namespace brevo::app
