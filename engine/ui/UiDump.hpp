#pragma once
// What the interface shows right now, for checking a screen without looking at it (--dump-ui):
// every visible text with its string and every visible button with its name, each with its
// rectangle in window pixels (origin top-left). Visible: active in the hierarchy and enabled.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class UiDump {
 public:
  // {"window": {"width", "height"}, "texts": [{"text", "rect": [x, y, w, h]}],
  //  "buttons": [{"name", "interactable", "rect": [x, y, w, h]}]}
  static nlohmann::json Describe(int windowWidth, int windowHeight);
  // Writes Describe to path; false, logged, when the file cannot be written.
  static bool Write(const std::string& path, int windowWidth, int windowHeight);
};

}  // namespace engine
