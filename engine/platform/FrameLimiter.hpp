#pragma once
// Holds a loop to a frame rate where the display does not (no vsync, an offscreen or remote
// display): after each frame it sleeps what is left of the frame's share of a second. Frames are
// kept on a schedule, each due one period after the one before, so that coarse sleeps average out
// to the rate; a frame that ran late starts the schedule again rather than rushing the next ones.
#include <functional>

namespace engine {

class FrameLimiter {
 public:
  using Now = std::function<double()>;         // seconds on a steady clock
  using Sleep = std::function<void(double)>;   // sleep about that many seconds

  // 0 frames per second: no limit. The clock and the sleep are the system's unless given.
  explicit FrameLimiter(int framesPerSecond, Now now = nullptr, Sleep sleep = nullptr);

  // Call once a frame, after presenting it.
  void Wait();
  int framesPerSecond() const { return fps_; }

 private:
  int fps_;
  Now now_;
  Sleep sleep_;
  double due_ = -1.0;  // when the next frame may start; < 0 before the first frame
};

}  // namespace engine
