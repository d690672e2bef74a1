/*
 * Writes a run's input to a file frame by frame, or feeds a stored one back and watches whether
 * the run still follows it. Both modes hook into Input through the same tap, OnInput, which copies
 * events out while recording and overwrites them while replaying. While recording, BeginFrame
 * closes the previous frame and opens the next, and the Note calls fill it in. While replaying,
 * NextFrame moves on, and the current frame is the one at nextFrame_ - 1.
 */
#include "engine/input/InputRecorder.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {

InputRecorder::~InputRecorder() {
  // Without this the last frame and the end line would be lost, and the reader rejects a file that
  // has no end line.
  if (recording()) Finish();
}

InputRecorder* InputRecorder::Active() {
  Engine* engine = Engine::TryGet();
  InputRecorder* r = engine ? engine->FindService<InputRecorder>() : nullptr;
  return r && r->mode_ != Mode::Off ? r : nullptr;
}

bool InputRecorder::StartRecording(const std::string& path,
                                   const std::vector<std::pair<std::string, std::string>>& settings,
                                   std::string& error) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot be written";
    return false;
  }
  path_ = path;
  out_ << InputRecording::HeaderLine() << '\n';
  for (const auto& [name, value] : settings) out_ << InputRecording::SettingLine(name, value) << '\n';
  // Puts the header and settings on file before the first frame runs.
  out_.flush();
  mode_ = Mode::Recording;
  Input::Get().SetTap([this](auto& touches, auto& keys) { OnInput(touches, keys); });
  return true;
}

void InputRecorder::BeginFrame(float dt) {
  if (!recording()) return;
  // The previous frame is complete only now, after its whole tick.
  WriteFrame();
  frame_ = InputRecording::Frame{};
  frame_.dt = dt;
  // Window changes arrive between ticks, so they wait in pendingWindow_ for the frame about to
  // run.
  frame_.window = std::move(pendingWindow_);
  // A moved-from vector has no promised contents; clearing makes it certainly empty.
  pendingWindow_.clear();
  frameOpen_ = true;
}

void InputRecorder::WriteFrame() {
  // Nothing is open before the first BeginFrame, so finishing at once writes no frame and an end
  // line of 0.
  if (!frameOpen_) return;
  for (const std::string& line : InputRecording::FrameLines(++framesWritten_, frame_)) out_ << line << '\n';
  frameOpen_ = false;
}

bool InputRecorder::Finish() {
  // A repeated call does nothing and counts as success.
  if (!recording()) return true;
  WriteFrame();
  out_ << InputRecording::EndLine(framesWritten_) << '\n';
  out_.flush();
  // Read after the flush, when buffered writes that failed have shown up in the stream's state.
  const bool ok = static_cast<bool>(out_);
  out_.close();
  mode_ = Mode::Off;
  // The tap holds a pointer to this recorder, so it must not stay behind.
  if (Input* input = Engine::Get().FindService<Input>()) input->SetTap({});
  if (!ok) Log::Error("the recording {} could not be written whole", path_);
  return ok;
}

void InputRecorder::StartReplay(InputRecording recording) {
  replay_ = std::move(recording);
  nextFrame_ = 0;
  pressIndex_ = 0;
  divergence_.clear();
  mode_ = Mode::Replaying;
  Input::Get().SetTap([this](auto& touches, auto& keys) { OnInput(touches, keys); });
}

const InputRecording::Frame* InputRecorder::NextFrame() {
  if (!replaying()) return nullptr;
  // Must come before pressIndex_ is reset, as that index tells how many of the old frame's presses
  // came.
  if (nextFrame_ > 0) CheckPressesDone();
  pressIndex_ = 0;
  answerIndex_ = 0;
  if (nextFrame_ >= replay_.frames.size()) return nullptr;
  // The first call returns index 0 and leaves nextFrame_ at 1, which is also the frame's number in
  // the file and in the divergence message. The pointer reaches into replay_, so a new StartReplay
  // invalidates it.
  return &replay_.frames[nextFrame_++];
}

void InputRecorder::OnInput(std::vector<Input::TouchEvent>& touches, std::vector<Input::KeyEvent>& keys) {
  if (recording()) {
    // Copies only; the live events go on to the game unchanged.
    frame_.touches.insert(frame_.touches.end(), touches.begin(), touches.end());
    frame_.keys.insert(frame_.keys.end(), keys.begin(), keys.end());
    return;
  }
  if (!replaying()) return;
  // Whatever arrived (a finger the player put down, a touch the code made up) gives way.
  touches.clear();
  keys.clear();
  // Before the first frame there is nothing to play, and the run gets no input at all.
  if (nextFrame_ == 0 || nextFrame_ > replay_.frames.size()) return;
  const InputRecording::Frame& f = replay_.frames[nextFrame_ - 1];
  touches = f.touches;
  keys = f.keys;
}

void InputRecorder::NoteWindow(const InputRecording::WindowChange& change) {
  if (recording()) pendingWindow_.push_back(change);
}

void InputRecorder::NotePress(const std::string& path) {
  if (recording()) {
    if (frameOpen_) frame_.presses.push_back(path);
    return;
  }
  if (!replaying() || nextFrame_ == 0) return;
  const std::vector<std::string>& expected = replay_.frames[nextFrame_ - 1].presses;
  if (pressIndex_ >= expected.size() || expected[pressIndex_] != path) {
    Diverged(fmt::format("{} was pressed, the recording has {}", path,
                         pressIndex_ < expected.size() ? expected[pressIndex_] : std::string("no press")));
  }
  // Advances after a mismatch too, so it can pass the end of the list; hence the range check
  // above.
  ++pressIndex_;
}

void InputRecorder::NoteAnswer(const std::string& json) {
  if (recording() && frameOpen_) frame_.answers.push_back(json);
}

std::optional<std::string> InputRecorder::TakeAnswer(const std::string& what) {
  if (!replaying() || nextFrame_ == 0) return std::nullopt;
  const std::vector<std::string>& answers = replay_.frames[nextFrame_ - 1].answers;
  if (answerIndex_ >= answers.size()) {
    Diverged(fmt::format("{} was answered, the recording has no answer here", what));
    return std::nullopt;
  }
  return answers[answerIndex_++];
}

void InputRecorder::CheckPressesDone() {
  const std::vector<std::string>& expected = replay_.frames[nextFrame_ - 1].presses;
  if (pressIndex_ < expected.size()) Diverged(fmt::format("the recorded press of {} did not come", expected[pressIndex_]));
}

void InputRecorder::Diverged(const std::string& what) {
  // Keeps the first difference only, since later ones mostly follow from it.
  if (!divergence_.empty()) return;
  divergence_ = fmt::format("frame {}: {}", nextFrame_, what);
  Log::Error("the replay left the recording at {}", divergence_);
}

}  // namespace engine
