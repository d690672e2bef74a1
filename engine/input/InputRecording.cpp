/*
 * Converts recordings between memory and a line-based text form. A file is a header, then
 * settings, then numbered frames, then an end line with the frame count. The writers each return
 * lines without a line break; Read takes them back strictly, stopping at the first line that
 * breaks the format and naming it in the error. Each frame opens with its time step, and ReadEvent
 * adds the other lines to the newest frame.
 */
#include "engine/input/InputRecording.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <sstream>

namespace engine {
namespace {

// Indexed by the value of TouchEvent::Kind when writing and cast back to it when reading, so the
// order must match that enum.
constexpr std::array<const char*, 4> TOUCH_KINDS = {"down", "move", "up", "cancel"};
// Used both ways, by KeyName and by ReadEvent. A key added to the enum needs an entry here, or it
// is written as "?", which the reader refuses.
constexpr std::array<std::pair<Key, const char*>, 7> KEY_NAMES = {{{Key::Escape, "escape"},
                                                                   {Key::Left, "left"},
                                                                   {Key::Right, "right"},
                                                                   {Key::A, "a"},
                                                                   {Key::D, "d"},
                                                                   {Key::F3, "f3"},
                                                                   {Key::F11, "f11"}}};

// Nine significant digits bring every float back bit for bit.
std::string FloatText(float v) { return fmt::format("{:.9g}", v); }

const char* KeyName(Key key) {
  for (const auto& [k, name] : KEY_NAMES) {
    if (k == key) return name;
  }
  return "?";
}

// Splits on any whitespace, so runs of spaces vanish; text that may hold spaces is cut from the
// line itself instead.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ToInt(const std::string& text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  // The whole word must be used up: "12x" stops at the x and fails, and a number too large for 64
  // bits fails through the error code.
  return r.ec == std::errc() && r.ptr == end;
}

bool ToFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  // from_chars also accepts "inf" and "nan", which must not become a position or a time step.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Reads one frame's event line (after its number); an empty answer is success.
std::string ReadEvent(const std::vector<std::string>& w, const std::string& line, InputRecording::Frame& frame) {
  // The caller has already made sure that there are at least two words.
  const std::string& what = w[1];
  std::int64_t a = 0, b = 0;
  if (what == "dt") return "a frame's time step comes once, first";
  if (what == "focus" || what == "background") {
    // The word count is tested first, so w[2] is read only when it exists. "12 focus 1" passes;
    // "12 focus 2" does not.
    if (w.size() != 3 || !ToInt(w[2], a) || (a != 0 && a != 1)) return "expected \"" + what + " 0\" or \"" + what + " 1\"";
    using Kind = InputRecording::WindowChange::Kind;
    frame.window.push_back({what == "focus" ? Kind::Focus : Kind::Background, a == 1, 0, 0});
    return {};
  }
  if (what == "screen") {
    // Both sides must lie in 1 to 100000, which also lets them fit an int below.
    if (w.size() != 4 || !ToInt(w[2], a) || !ToInt(w[3], b) || a <= 0 || b <= 0 || a > 100000 || b > 100000) {
      return "expected \"screen WIDTH HEIGHT\"";
    }
    frame.window.push_back({InputRecording::WindowChange::Kind::Screen, false, static_cast<int>(a), static_cast<int>(b)});
    return {};
  }
  if (what == "touch") {
    Input::TouchEvent e;
    // Ends as the index of the matching name, or as 4 when none matches or the word is absent.
    std::size_t kind = 0;
    while (kind < TOUCH_KINDS.size() && (w.size() < 3 || w[2] != TOUCH_KINDS[kind])) ++kind;
    // The order matters: the count of six words is settled before w[3] to w[5] are touched.
    if (w.size() != 6 || kind == TOUCH_KINDS.size() || !ToInt(w[3], a) || a < 0 || a > 1'000'000 ||
        !ToFloat(w[4], e.position.x) || !ToFloat(w[5], e.position.y)) {
      return "expected \"touch down|move|up|cancel FINGER X Y\"";
    }
    e.kind = static_cast<Input::TouchEvent::Kind>(kind);
    e.fingerId = static_cast<int>(a);
    frame.touches.push_back(e);
    return {};
  }
  if (what == "key") {
    // A wrong word count gives end() without reading w[3], so one test below covers both errors.
    const auto* found = w.size() == 4 ? std::find_if(KEY_NAMES.begin(), KEY_NAMES.end(),
                                                     [&](const auto& k) { return w[3] == k.second; })
                                      : KEY_NAMES.end();
    if (found == KEY_NAMES.end() || (w[2] != "down" && w[2] != "up")) return "expected \"key down|up NAME\"";
    frame.keys.push_back({found->first, w[2] == "down"});
    return {};
  }
  if (what == "press") {
    // Skips the word and one space, keeping any spaces in the path. In "12 press menu/play" the
    // word starts at 3, so the path starts at 9. The number before it holds no letters, so the
    // first match is the event word.
    const std::size_t at = line.find("press") + 6;
    if (w.size() < 3 || at >= line.size()) return "expected \"press PATH\"";
    frame.presses.push_back(line.substr(at));
    return {};
  }
  if (what == "answer") {
    const std::size_t at = line.find("answer") + 7;
    const std::string text = at < line.size() ? line.substr(at) : std::string();
    // accept goes first because parse throws on malformed text. An empty answer fails there too,
    // and arrays or bare values fail is_object.
    if (!nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object()) return "expected \"answer {JSON object}\"";
    frame.answers.push_back(text);
    return {};
  }
  return "unknown event \"" + what + "\"";
}

}  // namespace

// With a name set twice, the first value wins; Read keeps both.
std::optional<std::string> InputRecording::Setting(const std::string& name) const {
  for (const auto& [key, value] : settings) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string InputRecording::HeaderLine() { return fmt::format("{} {}", MAGIC, VERSION); }

std::string InputRecording::SettingLine(const std::string& name, const std::string& value) {
  return fmt::format("set {} {}", name, value);
}

// The time step must lead, as Read opens a frame on it. Order is kept within each kind of event
// but not between kinds: a key that came before a touch is written after it. Frame 12 lasting half
// a second with one press gives "12 dt 0.5" and "12 press menu/play".
std::vector<std::string> InputRecording::FrameLines(std::int64_t n, const Frame& frame) {
  std::vector<std::string> lines;
  lines.push_back(fmt::format("{} dt {}", n, FloatText(frame.dt)));
  for (const WindowChange& c : frame.window) {
    switch (c.kind) {
      case WindowChange::Kind::Focus: lines.push_back(fmt::format("{} focus {}", n, c.on ? 1 : 0)); break;
      case WindowChange::Kind::Background: lines.push_back(fmt::format("{} background {}", n, c.on ? 1 : 0)); break;
      case WindowChange::Kind::Screen: lines.push_back(fmt::format("{} screen {} {}", n, c.width, c.height)); break;
    }
  }
  for (const Input::TouchEvent& e : frame.touches) {
    lines.push_back(fmt::format("{} touch {} {} {} {}", n, TOUCH_KINDS[static_cast<std::size_t>(e.kind)], e.fingerId,
                                FloatText(e.position.x), FloatText(e.position.y)));
  }
  for (const Input::KeyEvent& k : frame.keys) {
    lines.push_back(fmt::format("{} key {} {}", n, k.pressed ? "down" : "up", KeyName(k.key)));
  }
  for (const std::string& path : frame.presses) lines.push_back(fmt::format("{} press {}", n, path));
  for (const std::string& json : frame.answers) lines.push_back(fmt::format("{} answer {}", n, json));
  return lines;
}

// The count lets Read tell a complete file from one that lost lines.
std::string InputRecording::EndLine(std::int64_t frames) { return fmt::format("end {}", frames); }

std::optional<InputRecording> InputRecording::Read(std::istream& in, std::string& error) {
  InputRecording rec;
  std::string line;
  int number = 0;
  // Captures line and number by reference, so it quotes the line being read when it is called.
  const auto fail = [&](const std::string& what) {
    // A broken file may hold anything: the line is quoted short and printable.
    std::string shown = line.substr(0, 80);
    for (char& c : shown) c = (c >= 0x20 && c < 0x7f) ? c : '?';
    error = fmt::format("line {}: {}: {}{}", number, what, shown, line.size() > 80 ? "..." : "");
    return std::nullopt;
  };
  ++number;
  if (!std::getline(in, line)) {
    error = "the file is empty";
    return std::nullopt;
  }
  // Words treats a trailing carriage return as whitespace, so the header needs no trimming of its
  // own.
  const std::vector<std::string> head = Words(line);
  if (head.size() != 2 || head[0] != MAGIC) return fail(fmt::format("not a recording (expected \"{}\")", HeaderLine()));
  // Compared as text, so a version written as "01" is refused even where 1 is meant.
  if (head[1] != std::to_string(VERSION)) return fail(fmt::format("version {} cannot be read (this game reads {})", head[1], VERSION));
  bool ended = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Even an empty line after the end counts as something following it; the line break closing
    // the end line does not produce one.
    if (ended) return fail("nothing may follow the end line");
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return fail("empty line");
    if (w[0] == "set") {
      if (!rec.frames.empty()) return fail("settings come before the first frame");
      if (w.size() < 3) return fail("expected \"set NAME VALUE\"");
      const std::size_t at = line.find(w[2], line.find(w[1]) + w[1].size());
      rec.settings.emplace_back(w[1], line.substr(at));
      continue;
    }
    if (w[0] == "end") {
      std::int64_t count = 0;
      if (w.size() != 2 || !ToInt(w[1], count)) return fail("expected \"end FRAMES\"");
      // After three frames only "end 3" is accepted.
      if (count != static_cast<std::int64_t>(rec.frames.size())) {
        return fail(fmt::format("the end line counts {} frames, the file has {}", count, rec.frames.size()));
      }
      ended = true;
      continue;
    }
    std::int64_t frame = 0;
    if (w.size() < 2 || !ToInt(w[0], frame)) return fail("expected a frame number, \"set\" or \"end\"");
    // Frames count from 1, so the number read so far is also the number of the newest one.
    const auto current = static_cast<std::int64_t>(rec.frames.size());
    if (w[1] == "dt") {
      Frame f;
      // No gaps and no repeats: after frame 4 only "5 dt" can open a frame.
      if (frame != current + 1) return fail(fmt::format("frame {} follows frame {}", frame, current));
      if (w.size() != 3 || !ToFloat(w[2], f.dt) || f.dt < 0.0f) return fail("expected \"N dt SECONDS\"");
      rec.frames.push_back(std::move(f));
      continue;
    }
    // The second test stops "0 focus 1" ahead of the first frame, where 0 would equal current and
    // back() would be called on an empty vector.
    if (frame != current || current == 0) return fail(fmt::format("an event of frame {} outside it", frame));
    if (const std::string why = ReadEvent(w, line, rec.frames.back()); !why.empty()) return fail(why);
  }
  // A recording that was never finished ends up here, however many good frames it holds.
  if (!ended) {
    error = fmt::format("the file ends at line {} without its end line: cut short", number);
    return std::nullopt;
  }
  return rec;
}

std::optional<InputRecording> InputRecording::ReadFile(const std::string& path, std::string& error) {
  // Binary mode leaves line ends as they are on every platform; Read strips the carriage returns
  // itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  return Read(in, error);
}

}  // namespace engine
