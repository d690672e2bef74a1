// The keyboard steers as a finger does: in the whole game, through the keys' own events.
#include "engine/core/Time.hpp"
#include "game/play/GameStep.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <SDL.h>

namespace brevo {
namespace {

class KeySteeringTest : public test::GameScreenTest {
 protected:
  static void Key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    engine::Input::Get().HandleEvent(e);
  }
  // Holds the key for that long and returns how far sideways the blade went meanwhile.
  float Hold(SDL_Keycode code, float seconds) {
    const float before = BladeX();
    Key(code, true);
    RunFor(seconds, DT);
    Key(code, false);
    Frames(1, DT);
    return BladeX() - before;
  }
  float BladeX() const { return view->player->transform()->position().x; }
};

TEST_F(KeySteeringTest, AnArrowKeyStartsTheRunAndTheArrowsAndADSteerEachTheirWay) {
  ASSERT_EQ(view->gameStep(), GameStep::TapToStart);
  Hold(SDLK_RIGHT, 0.1f);
  ASSERT_EQ(view->gameStep(), GameStep::Start) << "a steering key starts the run as a drag does";
  Frames(30, DT);

  struct Case {
    SDL_Keycode code;
    float sign;
  };
  for (const Case c : {Case{SDLK_LEFT, -1.0f}, Case{SDLK_RIGHT, 1.0f}, Case{SDLK_a, -1.0f}, Case{SDLK_d, 1.0f}}) {
    const float moved = Hold(c.code, 0.25f);
    EXPECT_GT(moved * c.sign, 0.2f) << SDL_GetKeyName(c.code) << " moved the blade " << moved;
    ASSERT_EQ(view->gameStep(), GameStep::Start);
  }
  // Released, the keys' finger is gone: nothing steers.
  EXPECT_FALSE(view->finger().hasTouch());
  EXPECT_EQ(view->finger().moveOffsetX(), 0.0f);
}

}  // namespace
}  // namespace brevo
