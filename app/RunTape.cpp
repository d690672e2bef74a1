/*
 * Ties the main loop to the input recorder, so that a run can be stored and played back. For a
 * replay, LoadReplay checks the file's settings, moves them into the options and keeps a start,
 * which ResolveStart then returns; BeginReplay hands the recording over and Step feeds out its
 * frames. For a recording, StartRecording writes the resolved start and Step passes on the
 * measured time step. Both sides hook the HTTP client's answer tap and share the screen size
 * members. LoadReplay must run before ResolveStart and BeginReplay, which otherwise act as if
 * there were no replay.
 */
#include "app/RunTape.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/HttpClient.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <random>
#include <sstream>

namespace brevo::app {
namespace {

using engine::InputRecording;

// The whole text has to be the number: "12x" stops at the x and is refused, as are empty text, a
// leading space or plus sign, and a value too large for T.
template <class T>
bool Number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// Runs of whitespace count as one gap, so " 800   600 " gives two words and a blank text gives
// none, which Need reports as a wrong count.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The settings a replay needs, each read into options or the start; a wrong one names its line.
class SettingsReader {
 public:
  SettingsReader(const InputRecording& rec, std::string& error) : rec_(rec), error_(error) {}

  // The words of a setting that must be there, with `count` words; nullopt and the error otherwise.
  std::optional<std::vector<std::string>> Need(const std::string& name, std::size_t count, const char* form) {
    // The first entry with the name decides; a later one with the same name is not looked at.
    for (std::size_t i = 0; i < rec_.settings.size(); ++i) {
      if (rec_.settings[i].first != name) continue;
      std::vector<std::string> w = Words(rec_.settings[i].second);
      if (w.size() != count) return Fail(i, fmt::format("expected \"set {} {}\"", name, form));
      // Remembered so that Bad can name the setting read last; call Bad only after a Need that
      // succeeded.
      line_ = i;
      return w;
    }
    error_ = fmt::format("the setting \"{}\" is missing (expected \"set {} {}\" before the first frame)", name, name, form);
    return std::nullopt;
  }
  std::nullopt_t Fail(std::size_t index, const std::string& what) {
    // The header is line 1; settings follow it in the order they were read.
    error_ = fmt::format("line {}: {}: set {} {}", index + 2, what, rec_.settings[index].first, rec_.settings[index].second);
    return std::nullopt;
  }
  // Returns false so that LoadReplay can report and leave in one statement.
  bool Bad(const std::string& what) {
    Fail(line_, what);
    return false;
  }

 private:
  const InputRecording& rec_;
  std::string& error_;
  std::size_t line_ = 0;
};

// The network's answers are input too: a recording keeps each one, a replay hands back the kept
// one in its place, so the run does not depend on what the server says today.
void RecordAnswers() {
  engine::HttpClient::Get().SetAnswerTap([](const std::string& url, const engine::HttpResult& r) {
    const nlohmann::json j = {{"url", url},          {"ok", r.ok},       {"status", r.status},
                              {"body", r.body},      {"contentType", r.contentType}, {"error", r.error}};
    // Looked up again for each answer, as the tap outlives this call; an answer that arrives with
    // no active recorder is not kept.
    if (engine::InputRecorder* rec = engine::InputRecorder::Active()) {
      // Indent -1 keeps the answer on one line. A body need not be valid UTF-8, and dump would
      // throw on such bytes by default; replace writes a substitute character instead.
      rec->NoteAnswer(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  });
}

void ReplayAnswers() {
  engine::HttpClient::Get().SetAnswerTap([](const std::string& url, engine::HttpResult& r) {
    engine::InputRecorder* rec = engine::InputRecorder::Active();
    const std::optional<std::string> kept = rec ? rec->TakeAnswer(url) : std::nullopt;
    // Without a kept answer for this address, the result stays as the client delivered it.
    if (!kept) return;
    const nlohmann::json j = nlohmann::json::parse(*kept);  // checked when the file was read
    r.ok = j.value("ok", false);
    r.status = j.value("status", 0L);
    r.body = j.value("body", std::string());
    r.contentType = j.value("contentType", std::string());
    r.error = j.value("error", std::string());
  });
}

}  // namespace

// Settings go into o as they pass their checks, so o may be partly changed after a false return;
// start_ and replay_ are set only once everything has passed.
bool RunTape::LoadReplay(AppOptions& o, std::string& error) {
  std::optional<InputRecording> rec = InputRecording::ReadFile(o.replayFile, error);
  if (!rec) return false;
  SettingsReader read(*rec, error);
  Start s;
  auto w = read.Need("seed", 1, "N");
  // When w is empty, Need has already written the error, and the && returns false without
  // replacing it.
  if (!w || !Number((*w)[0], s.seed)) return w && read.Bad("the seed must be a whole number");
  if (!(w = read.Need("ad-seed", 1, "N")) || !Number((*w)[0], s.adSeed)) return w && read.Bad("the advert seed must be a whole number");
  if (!(w = read.Need("clock", 2, "LOCAL_MILLIS UTC_OFFSET_SECONDS"))) return false;
  if (!Number((*w)[0], s.clockMillis) || !Number((*w)[1], s.utcOffsetSeconds)) return read.Bad("expected two whole numbers");
  if (!(w = read.Need("ads", 1, "always|never|random"))) return false;
  if ((*w)[0] != "always" && (*w)[0] != "never" && (*w)[0] != "random") return read.Bad("ads are always, never or random");
  o.ads = (*w)[0];
  if (!(w = read.Need("ad-seconds", 1, "SECONDS"))) return false;
  // from_chars accepts "inf" and "nan", and a nan would slip past the <= 0 test because its
  // comparisons are false.
  if (!Number((*w)[0], o.adSeconds) || !std::isfinite(o.adSeconds) || o.adSeconds <= 0.0f) {
    return read.Bad("the advert length must be a positive number");
  }
  if (!(w = read.Need("screen", 2, "WIDTH HEIGHT"))) return false;
  if (!Number((*w)[0], screenW_) || !Number((*w)[1], screenH_) || screenW_ <= 0 || screenH_ <= 0) {
    return read.Bad("expected a positive width and height");
  }
  if (rec->Setting("bot")) {
    if (!(w = read.Need("bot", 2, "FIRST_LEVEL LAST_LEVEL"))) return false;
    // Levels count from 1 and both ends are included: "5 5" is a single level, "5 4" is refused.
    if (!Number((*w)[0], o.firstLevel) || !Number((*w)[1], o.lastLevel) || o.firstLevel < 1 || o.lastLevel < o.firstLevel) {
      return read.Bad("expected the bot's first and last level");
    }
    o.autoplay = true;
  } else {
    // StartRecording writes "bot" only for a bot run, so its absence means off, whatever the
    // command line asked for. "lang" below works the same way.
    o.autoplay = false;
  }
  if (rec->Setting("lang")) {
    if (!(w = read.Need("lang", 1, "zh|en"))) return false;
    if ((*w)[0] != "zh" && (*w)[0] != "en") return read.Bad("the language is zh or en");
    o.lang = (*w)[0];
  } else {
    o.lang.clear();
  }
  // A different version only warns and the replay goes on; a file without a version passes
  // silently.
  if (const auto v = rec->Setting("version"); v && *v != BREVO_VERSION) {
    engine::Log::Warn("--replay {}: recorded by version {}, this is {}; it may play differently", o.replayFile, *v,
                      BREVO_VERSION);
  }
  o.seed = s.seed;
  o.adsGiven = o.adSecondsGiven = true;  // the settings file must not change what was recorded
  o.width = screenW_;
  o.height = screenH_;
  o.sizeGiven = true;
  o.startTime.clear();
  start_ = s;
  replay_ = std::move(rec);
  return true;
}

RunTape::Start RunTape::ResolveStart(const AppOptions& o, std::string& error) const {
  if (start_) return *start_;
  Start s;
  // A given seed of 7 serves both the game and the adverts. With none, the game's seed is random
  // while the adverts' stays 1.
  s.seed = o.seed ? *o.seed : std::random_device{}();
  s.adSeed = o.seed.value_or(1);
  s.utcOffsetSeconds = engine::Clock::UtcOffsetSeconds();
  s.clockMillis = engine::Clock::NowLocalMillis();
  if (!o.startTime.empty()) {
    const std::optional<std::int64_t> at = engine::Clock::ParseLocal(o.startTime);
    // A start is returned even when the time cannot be read, with the machine's clock in it, so
    // the caller has to look at error, not at the result.
    if (!at) error = fmt::format("--start-time \"{}\": expected YYYY-MM-DD HH:MM[:SS]", o.startTime);
    s.clockMillis = at.value_or(s.clockMillis);
  }
  return s;
}

bool RunTape::StartRecording(const AppOptions& o, const Start& s, std::string& error) {
  // Names and word order must match what LoadReplay asks for. Nine significant digits are enough
  // for a float to read back unchanged.
  std::vector<std::pair<std::string, std::string>> settings = {
      {"version", BREVO_VERSION},
      {"seed", std::to_string(s.seed)},
      {"ad-seed", std::to_string(s.adSeed)},
      {"clock", fmt::format("{} {}", s.clockMillis, s.utcOffsetSeconds)},
      {"ads", o.ads},
      {"ad-seconds", fmt::format("{:.9g}", o.adSeconds)},
      {"screen", fmt::format("{} {}", engine::Device::ScreenWidth(), engine::Device::ScreenHeight())},
  };
  if (o.autoplay) settings.emplace_back("bot", fmt::format("{} {}", o.firstLevel, o.lastLevel));
  if (!o.lang.empty()) settings.emplace_back("lang", o.lang);
  // Step compares against this size, so a change is noted only when the screen differs from what
  // the settings say.
  screenW_ = engine::Device::ScreenWidth();
  screenH_ = engine::Device::ScreenHeight();
  // recording_ stays false when the file cannot be started, and Step and Finish then treat the run
  // as an ordinary one.
  if (!engine::InputRecorder::Get().StartRecording(o.recordFile, settings, error)) return false;
  RecordAnswers();
  recording_ = true;
  return true;
}

bool RunTape::Step(float& dt) {
  engine::InputRecorder* recorder = engine::InputRecorder::Active();
  if (replay_) {
    const InputRecording::Frame* frame = recorder ? recorder->NextFrame() : nullptr;
    // Ends the run when the frames are used up, and also when no recorder is active.
    if (!frame) return false;
    // Applied before the tick, so the frame already runs with its recorded focus and screen size.
    ApplyWindowChanges(*frame);
    dt = frame->dt;
    return true;
  }
  if (!recording_ || !recorder) return true;
  // Going from 1280x720 to 1920x1080 notes one change; later frames add none until the size
  // differs again.
  if (engine::Device::ScreenWidth() != screenW_ || engine::Device::ScreenHeight() != screenH_) {
    screenW_ = engine::Device::ScreenWidth();
    screenH_ = engine::Device::ScreenHeight();
    recorder->NoteWindow({InputRecording::WindowChange::Kind::Screen, false, screenW_, screenH_});
  }
  recorder->BeginFrame(dt);
  return true;
}

void RunTape::ApplyWindowChanges(const InputRecording::Frame& frame) const {
  engine::Engine& engine = engine::Engine::Get();
  for (const InputRecording::WindowChange& c : frame.window) {
    switch (c.kind) {
      case InputRecording::WindowChange::Kind::Focus: engine.SendApplicationFocus(c.on); break;
      case InputRecording::WindowChange::Kind::Background: engine.SetInBackground(c.on); break;
      case InputRecording::WindowChange::Kind::Screen:
        // Device and Input are each told the size; set both together, as BeginReplay does, or they
        // would disagree.
        engine::Device::SetScreenSize(c.width, c.height);
        engine::Input::Get().SetScreenSize(c.width, c.height);
        break;
    }
  }
}

void RunTape::BeginReplay() const {
  if (!replay_) return;
  engine::Device::SetScreenSize(screenW_, screenH_);
  engine::Input::Get().SetScreenSize(screenW_, screenH_);
  engine::InputRecorder::Get().StartReplay(*replay_);
  ReplayAnswers();
}

int RunTape::Finish(int code) {
  engine::InputRecorder* recorder = engine::InputRecorder::Active();
  // A failure turns only a code of 0 into 1: an exit code of 3 stays 3, so an earlier error is not
  // hidden. The replay check below keeps to the same rule.
  if (recording_ && recorder && !recorder->Finish()) code = code == 0 ? 1 : code;
  if (replay_ && recorder) {
    if (!recorder->divergence().empty()) {
      engine::Log::Error("the replay did not follow its recording ({})", recorder->divergence());
      code = code == 0 ? 1 : code;
    }
  }
  return code;
}

}  // namespace brevo::app
