#include "engine/input/Input.hpp"

#include "tests/support/EngineFixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using brevo::test::EngineTest;
using engine::Input;
using engine::TouchPhase;

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input = &Input::Get();
  }
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const auto& t : input->touches()) out.push_back(t.phase);
    return out;
  }
  Input* input = nullptr;
};

TEST_F(InputTest, InjectedDragReportsPhasesAndDeltas) {
  input->InjectDown(0, {100, 500});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 500));

  input->InjectMove(0, {110, 500});
  input->InjectMove(0, {130, 502});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 2)) << "moves within a frame add up";

  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  input->InjectUp(0, {130, 502});
  Frames(1);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameStillBeginsThenEnds) {
  input->InjectDown(3, {10, 10});
  input->InjectUp(3, {10, 10});
  Frames(1);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  Frames(1);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
}

TEST_F(InputTest, MouseIsTouchZeroOnlyWhileTheLeftButtonIsHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 5;
  e.motion.y = 5;
  input->HandleEvent(e);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";

  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 40;
  input->HandleEvent(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 35;
  e.motion.y = 40;
  input->HandleEvent(e);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(35, 40));

  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 35;
  e.button.y = 40;
  input->HandleEvent(e);
  Frames(1);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
}

TEST_F(InputTest, CancelEndsTheTouch) {
  input->InjectDown(1, {0, 0});
  Frames(1);
  input->InjectCancel(1);
  Frames(1);
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Canceled});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

using engine::Key;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

TEST_F(InputTest, KeysAreHeldFromTheirPressToTheirReleaseAndDownOnlyInTheFrameOfThePress) {
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
  Frames(1);
  EXPECT_TRUE(input->GetKeyDown(Key::Left));
  EXPECT_TRUE(input->GetKey(Key::Left));
  EXPECT_FALSE(input->GetKey(Key::Right));
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1));  // the key repeating while held
  Frames(1);
  EXPECT_FALSE(input->GetKeyDown(Key::Left));
  EXPECT_TRUE(input->GetKey(Key::Left));
  input->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LEFT));
  Frames(1);
  EXPECT_TRUE(input->GetKeyUp(Key::Left));
  EXPECT_FALSE(input->GetKey(Key::Left));
  Frames(1);
  EXPECT_FALSE(input->GetKeyUp(Key::Left));

  // Pressed and released between two frames: one press all the same.
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  input->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
  Frames(1);
  EXPECT_TRUE(input->GetKeyDown(Key::Escape));
  EXPECT_FALSE(input->GetKey(Key::Escape));

  // A press taken by one reader is gone for the others of the frame.
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  Frames(1);
  EXPECT_TRUE(input->TakeKeyDown(Key::Escape));
  EXPECT_FALSE(input->TakeKeyDown(Key::Escape));
  EXPECT_FALSE(input->GetKeyDown(Key::Escape));
  EXPECT_TRUE(input->GetKey(Key::Escape));
  input->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));

  // A phone's back key is the same key; keys the game does not read are ignored.
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_q));
  Frames(1);
  EXPECT_TRUE(input->GetKeyDown(Key::Escape));
}

TEST_F(InputTest, ACapturedGameReadsNoKeys) {
  input->SetCaptured(true);
  input->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  Frames(1);
  EXPECT_FALSE(input->GetKeyDown(Key::Escape));
  input->SetCaptured(false);
  Frames(1);
  EXPECT_TRUE(input->GetKey(Key::Escape)) << "the key is still held when the capture ends";
}

}  // namespace
