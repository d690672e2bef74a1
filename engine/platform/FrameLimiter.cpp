#include "engine/platform/FrameLimiter.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace

FrameLimiter::FrameLimiter(int framesPerSecond, Now now, Sleep sleep)
    : fps_(std::max(0, framesPerSecond)),
      now_(now ? std::move(now) : Now(SteadySeconds)),
      sleep_(sleep ? std::move(sleep) : Sleep(SleepSeconds)) {}

void FrameLimiter::Wait() {
  if (fps_ == 0) return;
  const double period = 1.0 / fps_;
  const double now = now_();
  if (due_ < 0.0 || now > due_ + period) {
    // The first frame, or one that ran more than a frame late: the schedule starts from now.
    due_ = now + period;
    return;
  }
  if (now < due_) sleep_(due_ - now);
  due_ += period;
}

}  // namespace engine
