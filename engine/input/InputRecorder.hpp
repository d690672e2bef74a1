#pragma once
// Records the input of a run frame by frame (InputRecording), or plays a recording back in place
// of the player's input. The host drives it: BeginFrame before each tick while recording,
// NextFrame before each tick while replaying. Input hands it every frame's touches and keys, the
// event pump the window's focus and background changes, buttons the presses made by code.
//
// A replay takes nothing from the player: the pump drops the player's touches, keys and focus,
// and each frame's touches and keys are the recorded ones. Presses made by code are checked
// against the file as they happen; the first that differs (or a recorded one that never came)
// marks the replay as diverged, with the frame named.
//
// Pitfall: a frame is written only once the next begins (its events come in during its tick), so
// a recording is complete only after Finish.
#include "engine/core/Engine.hpp"
#include "engine/input/InputRecording.hpp"

#include <fstream>
#include <optional>
#include <string>

namespace engine {

class InputRecorder : public EngineService {
 public:
  enum class Mode { Off, Recording, Replaying };

  InputRecorder() = default;
  ~InputRecorder() override;

  static InputRecorder& Get() { return Engine::Get().Service<InputRecorder>(); }
  // The live recorder doing something, else nullptr.
  static InputRecorder* Active();

  Mode mode() const { return mode_; }
  bool recording() const { return mode_ == Mode::Recording; }
  bool replaying() const { return mode_ == Mode::Replaying; }

  // Opens the file and writes the header and the settings; false with `error` when it cannot.
  bool StartRecording(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& settings, std::string& error);
  // Frame frameCount()+1 is about to run for dt seconds.
  void BeginFrame(float dt);
  // Writes the last frame and the end line; false when the file could not take it all.
  bool Finish();

  void StartReplay(InputRecording recording);
  // The frame about to run, nullptr once the recording is over. The caller applies its window
  // changes before the tick.
  const InputRecording::Frame* NextFrame();
  // The first point where the run left the recording, empty while it follows it.
  const std::string& divergence() const { return divergence_; }

  void NoteWindow(const InputRecording::WindowChange& change);
  void NotePress(const std::string& path);
  // An answer from outside (the network) as a one-line JSON object: written while recording.
  void NoteAnswer(const std::string& json);
  // While replaying: the next recorded answer of this frame; nullopt, and the replay marked as
  // diverged, when the recording has none left.
  std::optional<std::string> TakeAnswer(const std::string& what);

 private:
  void OnInput(std::vector<Input::TouchEvent>& touches, std::vector<Input::KeyEvent>& keys);
  void WriteFrame();
  void Diverged(const std::string& what);
  void CheckPressesDone();

  Mode mode_ = Mode::Off;
  std::ofstream out_;
  std::string path_;
  InputRecording::Frame frame_;  // the frame being recorded
  std::vector<InputRecording::WindowChange> pendingWindow_;
  std::int64_t framesWritten_ = 0;
  bool frameOpen_ = false;

  InputRecording replay_;
  std::size_t nextFrame_ = 0;  // index of the frame NextFrame gives next
  std::size_t pressIndex_ = 0;  // presses of the current replayed frame already seen
  std::size_t answerIndex_ = 0;
  std::string divergence_;
};

}  // namespace engine
