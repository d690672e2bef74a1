#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
//
// Waits: WaitForSeconds (game time, scaled; stands while game time is paused),
// WaitForSecondsRealtime (unscaled), NextFrame, WaitUntil(predicate). A routine belongs to the
// component that started it and is cancelled when that component dies or its object is deactivated.
//
// Write routines as member functions or as lambdas without captures that take what they need as
// parameters: a lambda's captures live in the lambda object, not in the routine, and would dangle.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

struct RoutineWait {
  enum class Kind { None, Frame, Seconds, RealSeconds, Until };
  Kind kind = Kind::None;
  float seconds = 0.0f;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs the routine up to its next wait.
  void Resume() {
    if (h_ && !h_.done()) h_.resume();
  }
  RoutineWait& wait() { return h_.promise().wait; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float s) { return {{RoutineWait::Kind::Seconds, s, {}}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) { return {{RoutineWait::Kind::RealSeconds, s, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0.0f, {}}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {{RoutineWait::Kind::Until, 0.0f, std::move(pred)}};
}

}  // namespace engine
