#pragma once
// A recorded run as text: what the run was started with, and frame by frame its time step and every
// input it took. One line each, so a broken file can be refused by line, and a file cut short (the
// program killed while it wrote) is told apart from a finished one by its closing line.
//
//   brevo-input 1                 first line: the format and its version
//   set seed 42                   settings the run started with, "set NAME VALUE" (the value is the
//   set clock 1766656000000 3600  rest of the line); the app decides which it writes and needs
//   1 dt 0.0166666675             frame 1 ran for this many seconds (the first line of each frame)
//   1 focus 0                     the window lost (0) or got (1) the focus before that frame
//   1 background 1                the app went to the background (1) or came back (0)
//   1 screen 540 960              the screen had this size from that frame on
//   2 touch down 9 270 760        finger 9 went down at (270, 760); also move, up, cancel
//   2 key down escape             a key went down or up
//   2 press Canvas/ResultView/Claim  a button pressed by code, not by a touch (by its object path)
//   2 answer {"url":...}          an answer from the network delivered in that frame (a JSON object)
//   end 2                         the run ended after frame 2
//
// Frames are numbered from 1 without gaps; numbers are written so that they read back bit for bit.
#include "engine/input/Input.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct InputRecording {
  static constexpr const char* MAGIC = "brevo-input";
  static constexpr int VERSION = 1;

  // Changes reported by the window between two frames: applied before the frame's tick.
  struct WindowChange {
    enum class Kind { Focus, Background, Screen };
    Kind kind = Kind::Focus;
    bool on = false;  // Focus: focused; Background: in the background
    int width = 0;    // Screen
    int height = 0;
  };
  struct Frame {
    float dt = 0.0f;
    std::vector<WindowChange> window;
    std::vector<Input::TouchEvent> touches;
    std::vector<Input::KeyEvent> keys;
    std::vector<std::string> presses;
    std::vector<std::string> answers;  // each a JSON object, as the app wrote it
  };

  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<Frame> frames;

  // The value of a setting, nullopt when the file has none.
  std::optional<std::string> Setting(const std::string& name) const;

  // The header line, a setting line; the lines of one frame (numbered from 1); the closing line.
  static std::string HeaderLine();
  static std::string SettingLine(const std::string& name, const std::string& value);
  static std::vector<std::string> FrameLines(std::int64_t number, const Frame& frame);
  static std::string EndLine(std::int64_t frames);

  // Reads a whole file; on any fault, nullopt and `error` says what, naming the line.
  static std::optional<InputRecording> Read(std::istream& in, std::string& error);
  static std::optional<InputRecording> ReadFile(const std::string& path, std::string& error);
};

}  // namespace engine
