#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Frame timing. Game time is scaled by timeScale; unscaled values follow the frame clock as is.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float time = 0.0f;
  float unscaledTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  // Whether game time stands still this frame (some reason held the pause when the frame began).
  bool paused = false;
};

class Time {
 public:
  static float deltaTime();  // the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime();
  static std::int64_t frameCount();

  // Holds the game's time still for a named reason: an advert over the game, the window in the
  // background, a pause dialog. Several reasons may hold it at once; holding a held reason again or
  // releasing one that is not held changes nothing. From the next frame on deltaTime is 0, time
  // stands, no fixed step (physics) runs, routines waiting on game seconds and tweens on game time
  // wait; the frame clock, realtime waits and unscaled tweens go on, so whatever covers the game
  // keeps moving. The frame after the last reason is released is a zero frame, as after the
  // application returns, so game time picks up where it stood.
  static void Pause(std::string_view reason);
  static void Unpause(std::string_view reason);
  static bool PausedBy(std::string_view reason);
  // Whether this frame's game time stands still.
  static bool paused();
};

}  // namespace engine
