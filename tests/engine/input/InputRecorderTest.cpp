// A session of window events recorded through the event pump and played back into a fresh
// engine: each frame sees the same touches, keys and background state, while what the player
// does during the replay reaches nothing.
#include "engine/input/InputRecorder.hpp"

#include "engine/input/EventPump.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

using brevo::test::EngineTest;

// What a frame showed the game.
struct Seen {
  std::vector<engine::Touch> touches;
  bool escapeDown = false;
  bool background = false;
  bool operator==(const Seen& o) const {
    if (touches.size() != o.touches.size() || escapeDown != o.escapeDown || background != o.background) return false;
    for (std::size_t i = 0; i < touches.size(); ++i) {
      const engine::Touch& a = touches[i];
      const engine::Touch& b = o.touches[i];
      if (a.fingerId != b.fingerId || a.position != b.position || a.phase != b.phase) return false;
    }
    return true;
  }
};

class InputRecorderTest : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EngineTest::SetUp();
    engine::EventPump::Pump();
  }
  void TearDown() override {
    EngineTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
  }
  static SDL_Event Escape(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
  }
  Seen Frame(engine::InputRecorder& recorder, float dt) {
    if (recorder.replaying()) {
      const engine::InputRecording::Frame* f = recorder.NextFrame();
      EXPECT_NE(f, nullptr);
      if (!f) return {};
      for (const auto& c : f->window) {
        if (c.kind == engine::InputRecording::WindowChange::Kind::Background) engine().SetInBackground(c.on);
      }
      dt = f->dt;
    } else {
      recorder.BeginFrame(dt);
    }
    engine().Tick(dt);
    engine::Input& input = engine::Input::Get();
    return {input.touches(), input.GetKeyDown(engine::Key::Escape), engine().inBackground()};
  }
};

TEST_F(InputRecorderTest, ARecordedSessionReplaysFrameByFrameAndThePlayerIsIgnored) {
  const std::string path = dataDir().file("session.txt");
  // Per frame, the events that arrive before it: a drag with an odd step, a trip to the
  // background, a key.
  const std::vector<std::vector<SDL_Event>> session = {
      {},
      {Mouse(SDL_MOUSEBUTTONDOWN, 270, 760)},
      {Mouse(SDL_MOUSEMOTION, 283, 761)},
      {Mouse(SDL_MOUSEMOTION, 301, 770), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
      {},
      {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Escape(SDL_KEYDOWN)},
      {Escape(SDL_KEYUP), Mouse(SDL_MOUSEBUTTONUP, 301, 770)},
      {},
  };
  const std::vector<float> steps = {0.016f, 0.0171234f, 0.033f, 0.1f, 0.25f, 0.016f, 0.0167f, 0.02f};
  std::vector<Seen> recorded;
  {
    engine::InputRecorder& recorder = engine::InputRecorder::Get();
    std::string error;
    ASSERT_TRUE(recorder.StartRecording(path, {{"seed", "5"}}, error)) << error;
    for (std::size_t i = 0; i < session.size(); ++i) {
      for (const SDL_Event& e : session[i]) Push(e);
      ASSERT_TRUE(engine::EventPump::Pump());
      recorded.push_back(Frame(recorder, steps[i]));
    }
    ASSERT_TRUE(recorder.Finish());
  }
  // The session did what it should, or the comparison below would prove little.
  ASSERT_EQ(recorded[1].touches.size(), 1u);
  EXPECT_EQ(recorded[3].touches.at(0).position, glm::vec2(301, 770));
  EXPECT_TRUE(recorded[3].background);
  EXPECT_TRUE(recorded[5].escapeDown);

  std::string error;
  std::optional<engine::InputRecording> rec = engine::InputRecording::ReadFile(path, error);
  ASSERT_TRUE(rec) << error;
  EXPECT_EQ(rec->Setting("seed"), "5");
  ASSERT_EQ(rec->frames.size(), session.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(rec->frames[i].dt, steps[i]) << "frame " << i + 1;

  // A fresh engine, and a player who clicks and leaves the window all through the replay.
  EngineTest::TearDown();
  EngineTest::SetUp();
  engine::InputRecorder& replay = engine::InputRecorder::Get();
  replay.StartReplay(*rec);
  for (std::size_t i = 0; i < session.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Push(Window(i % 2 ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Escape(SDL_KEYDOWN));
    ASSERT_TRUE(engine::EventPump::Pump());
    EXPECT_TRUE(Frame(replay, 1.0f) == recorded[i]);
  }
  EXPECT_EQ(replay.NextFrame(), nullptr);
  EXPECT_TRUE(replay.divergence().empty()) << replay.divergence();
}

}  // namespace
