#pragma once
// --record and --replay for the main loop: what a run starts with (seed, clock, adverts, the bot's
// levels, language, screen) goes into the recording's settings, and a replay takes them back
// before anything is made; then, frame by frame, the time step and the input. The game's clock of
// a recorded or replayed run starts at the recorded time and follows the frames, so dates (the
// daily bonus, trial skins) come out the same.
//
// A replay of a bot session puts the bot on again to report its levels as it did; its finger is
// the recording's, and its presses are checked against the recorded ones.
#include "app/AppOptions.hpp"
#include "engine/input/InputRecording.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace brevo::app {

class RunTape {
 public:
  // The seeds and the clock the run starts with, whether recorded, replayed or neither.
  struct Start {
    std::uint32_t seed = 0;
    std::uint32_t adSeed = 1;
    std::int64_t clockMillis = 0;
    std::int64_t utcOffsetSeconds = 0;
  };

  // With --replay: reads the file and puts its settings into options (they win over the command
  // line); false with a message naming the file and the line when the file cannot be played.
  bool LoadReplay(AppOptions& options, std::string& error);
  // The start of this run: the replay's, else from the options and the machine.
  Start ResolveStart(const AppOptions& options, std::string& error) const;
  // With --record: opens the file and writes what the run starts with. Call once the screen size
  // is known, before the first frame.
  bool StartRecording(const AppOptions& options, const Start& start, std::string& error);

  // Hands the recording to the input; a headless replay takes the recorded screen size.
  void BeginReplay() const;

  bool recording() const { return recording_; }
  bool replaying() const { return replay_.has_value(); }
  std::int64_t replayFrames() const { return replay_ ? static_cast<std::int64_t>(replay_->frames.size()) : 0; }

  // Before each tick: the time step to run (the measured one, or the recorded one, whose window
  // changes are applied here). False once a replay has no frame left.
  bool Step(float& dt);
  // After the loop: closes a recording; a replay that left its recording turns the code into 1.
  int Finish(int code);

 private:
  void ApplyWindowChanges(const engine::InputRecording::Frame& frame) const;

  std::optional<engine::InputRecording> replay_;
  std::optional<Start> start_;
  bool recording_ = false;
  int screenW_ = 0;
  int screenH_ = 0;
};

}  // namespace brevo::app
