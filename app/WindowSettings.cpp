/*
 * Loads and stores the window's entry in a JSON settings file that holds other keys too. Reading
 * and saving both go through ReadObject, whose broken flag tells a file that is not a JSON object
 * from one that is not there. Reading drops bad values one part at a time, while saving refuses a
 * broken file, replaces the one entry and swaps the new text in.
 */
#include "app/WindowSettings.hpp"

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace brevo::app {
namespace {

constexpr const char* KEY = "window";

// The settings file as a JSON object; an empty object when there is none or it is unreadable.
nlohmann::json ReadObject(const std::string& path, bool& broken) {
  // Stays false when the file does not open, so a first save can create it. A file holding []
  // parses but is no object, and counts as broken.
  broken = false;
  std::ifstream in(path);
  if (!in) return nlohmann::json::object();
  try {
    nlohmann::json j = engine::ParseJson(engine::ReadAllText(in));
    if (j.is_object()) return j;
  } catch (const nlohmann::json::exception&) {
  }
  broken = true;
  return nlohmann::json::object();
}

// Both 800.0 and "800" are refused, as neither is stored as an integer; into then keeps its value.
bool ReadInt(const nlohmann::json& entry, const char* key, int& into) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return false;
  into = it->get<int>();
  return true;
}

}  // namespace

WindowSettings ReadWindowSettings(const std::string& path) {
  WindowSettings out;
  bool broken = false;
  const nlohmann::json j = ReadObject(path, broken);
  const auto it = j.find(KEY);
  if (it == j.end()) return out;
  if (!it->is_object()) {
    engine::Log::Error("settings file {}: \"{}\" must be an object, ignored", path, KEY);
    return out;
  }
  engine::Window::Placement p;
  // Read into a separate p, so a place with a missing height never reaches out half filled.
  if (ReadInt(*it, "x", p.x) && ReadInt(*it, "y", p.y) && ReadInt(*it, "width", p.width) &&
      ReadInt(*it, "height", p.height) && p.width > 0 && p.height > 0) {
    out.placement = p;
  } else {
    engine::Log::Error("settings file {}: \"{}\" needs whole numbers x, y, width and height; its place is ignored",
                       path, KEY);
  }
  // Checked apart from the place, so a bad width does not cost the full-screen state. Leaving the
  // key out is no error.
  if (const auto fs = it->find("fullscreen"); fs != it->end()) {
    if (fs->is_boolean()) {
      out.fullscreen = fs->get<bool>();
    } else {
      engine::Log::Error("settings file {}: \"{}.fullscreen\" must be true or false, ignored", path, KEY);
    }
  }
  return out;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& settings) {
  bool broken = false;
  nlohmann::json j = ReadObject(path, broken);
  if (broken) {
    // Rewriting would lose what the player typed into it; the window's state is worth less.
    engine::Log::Warn("settings file {} is not a JSON object; the window's state is not saved", path);
    return false;
  }
  // Built afresh, so without a placement the old x, y, width and height are dropped from the
  // entry.
  nlohmann::json entry = nlohmann::json::object();
  if (settings.placement) {
    entry["x"] = settings.placement->x;
    entry["y"] = settings.placement->y;
    entry["width"] = settings.placement->width;
    entry["height"] = settings.placement->height;
  }
  entry["fullscreen"] = settings.fullscreen;
  j[KEY] = entry;
  // Written beside it and renamed over it, so a crash mid-write never leaves half a file.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out) {
      engine::Log::Error("cannot write the settings file {}", temp);
      return false;
    }
  }
  std::error_code ec;
  // The stream was closed at the end of the block above, so its buffer is written out before the
  // file moves. With ec a failure is returned, not thrown.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::Log::Error("cannot replace the settings file {}: {}", path, ec.message());
    return false;
  }
  return true;
}

}  // namespace brevo::app
