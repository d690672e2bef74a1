#include "engine/tween/Tween.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Frame times are sums of floats: a tween of one second driven by sixty frames of 1/60 s must end
// on the sixtieth frame, not one frame late.
constexpr double EPS = 1e-5;
// One frame never raises more loop ends than this; a shorter loop just skips the extra notices.
constexpr int MAX_LOOPS_PER_STEP = 100;

}  // namespace

Tween::Tween(float duration) : duration_(duration) {
  if (!(duration_ >= 0.0f)) {
    Log::Error("tween duration {} is not a non-negative number; using 0", duration);
    duration_ = 0.0f;
  }
}

// --- settings ----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, EaseShape shape) {
  ease_ = ease;
  shape_ = shape;
  curve_ = nullptr;
  return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
  curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (!(seconds >= 0.0f)) {
    Log::Warn("tween delay {} ignored; a delay is zero or more seconds", seconds);
    return *this;
  }
  if (started_) {
    Log::Warn("tween delay set after the tween began; ignored");
    return *this;
  }
  delay_ = seconds;
  delayLeft_ = seconds;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (nested_) {
    Log::Warn("loops of a tween inside a sequence cannot change; ignored");
    return *this;
  }
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  target_ = Handle<Object>(target);
  hasTarget_ = target != nullptr;
  targetChosen_ = true;
  return *this;
}

void Tween::AdoptTarget(const Tween& other) {
  if (targetChosen_ || !other.hasTarget_) return;
  target_ = other.target_;
  hasTarget_ = true;
  targetChosen_ = true;
}

Tween& Tween::OnStart(Callback fn) {
  if (!killed_) onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
  if (!killed_) onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
  if (!killed_) onStepComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(Callback fn) {
  if (!killed_) onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(Callback fn) {
  if (!killed_) onKill_ = std::move(fn);
  return *this;
}

// --- control -----------------------------------------------------------------------------------

void Tween::Pause() { paused_ = true; }
void Tween::Play() { paused_ = false; }

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  if (!killed_) KillNow(true);
}

void Tween::Complete() {
  if (!CheckAlive()) return;
  if (loops_ < 0) loops_ = completedLoops_ + 1;
  delayLeft_ = 0.0;
  GotoPosition(TotalDuration());
}

bool Tween::isActive() const { return !killed_ && (!hasTarget_ || target_.IsAlive()); }
bool Tween::isPlaying() const { return isActive() && !paused_; }

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops || duration_ <= 0.0f) return static_cast<float>(position_);
  const double inLoop = position_ - static_cast<double>(completedLoops_) * duration_;
  return static_cast<float>(std::clamp(inLoop, 0.0, static_cast<double>(duration_)));
}

float Tween::Duration(bool includeLoops) const {
  return includeLoops ? static_cast<float>(TotalDuration()) : duration_;
}

double Tween::TotalDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

// --- stepping ----------------------------------------------------------------------------------

bool Tween::CheckAlive() {
  if (killed_) return false;
  if (hasTarget_ && !target_.IsAlive()) {
    KillNow(false);
    return false;
  }
  return true;
}

bool Tween::Fire(const Callback& fn) {
  if (fn) {
    // A copy, because the callback may replace or clear itself (or kill this tween) as it runs.
    Callback call = fn;
    call();
  }
  return CheckAlive();
}

void Tween::Advance(double dt) {
  if (paused_ || !CheckAlive()) return;
  double rest = std::max(dt, 0.0);
  if (delayLeft_ > 0.0) {
    delayLeft_ -= rest;
    if (delayLeft_ > EPS) return;
    rest = std::max(-delayLeft_, 0.0);
    delayLeft_ = 0.0;
  }
  GotoPosition(position_ + rest);
}

void Tween::GotoLocal(double t) {
  if (!CheckAlive()) return;
  if (t + EPS < delay_) {
    // Going back (a yoyo sequence) to before this tween began puts its start value back.
    if (started_) GotoPosition(0.0);
    return;
  }
  GotoPosition(std::max(t - delay_, 0.0));
}

void Tween::GotoPosition(double pos) {
  if (loops_ < 0 && duration_ <= 0.0f) {
    Log::Warn("an endless tween of no duration would never yield; it plays once");
    loops_ = 1;
  }
  if (!started_) {
    started_ = true;
    Startup();
    if (!CheckAlive() || !Fire(onStart_)) return;
  }
  const double total = TotalDuration();
  pos = std::max(pos, 0.0);
  const bool done = loops_ >= 0 && pos + EPS >= total;
  if (done) pos = total;
  position_ = pos;
  if (done) {
    Finish();
    return;
  }
  const double q = pos / duration_;
  const double whole = std::floor((pos + EPS) / duration_);
  const int loop = static_cast<int>(whole);
  const double fraction = std::clamp(q - whole, 0.0, 1.0);
  if (loop - completedLoops_ > MAX_LOOPS_PER_STEP) completedLoops_ = loop - MAX_LOOPS_PER_STEP;
  while (completedLoops_ < loop) {
    RenderLoop(completedLoops_, 1.0);
    if (!CheckAlive()) return;
    ++completedLoops_;
    if (!Fire(onStepComplete_)) return;
  }
  completedLoops_ = loop;
  completeFired_ = false;
  RenderLoop(loop, fraction);
  if (!CheckAlive()) return;
  Fire(onUpdate_);
}

void Tween::Finish() {
  const int last = std::max(loops_ - 1, 0);
  const int from = std::clamp(completedLoops_, last - MAX_LOOPS_PER_STEP, last);
  // Loops skipped over by a long frame still end one by one, so their notices all arrive.
  for (int loop = from; loop < last && !completeFired_; ++loop) {
    RenderLoop(loop, 1.0);
    if (!CheckAlive()) return;
    completedLoops_ = loop + 1;
    if (!Fire(onStepComplete_)) return;
  }
  RenderLoop(last, 1.0);
  if (!CheckAlive()) return;
  completedLoops_ = std::max(loops_, 1);
  if (!Fire(onUpdate_)) return;
  if (completeFired_) return;  // a sequence showing an ended tween again
  completeFired_ = true;
  if (!Fire(onStepComplete_) || !Fire(onComplete_)) return;
  if (!nested_) KillNow(true);
}

void Tween::Rewind() {
  if (!started_ || killed_) return;
  position_ = 0.0;
  completedLoops_ = 0;
  completeFired_ = false;
  RenderLoop(0, 0.0);
}

void Tween::RenderLoop(int loop, double fraction) {
  if (!CheckAlive()) return;
  double t = fraction;
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0 - t;
  const auto tf = static_cast<float>(t);
  Render(curve_ ? curve_(tf) : EaseValue(ease_, tf, shape_), loop);
}

// --- ending ------------------------------------------------------------------------------------

void Tween::KillNow(bool notify) {
  if (killed_) return;
  killed_ = true;
  Callback last = notify ? onKill_ : nullptr;
  // Callbacks often hold handles to tweens (this one too); letting go of them breaks the cycles.
  ClearCallbacks();
  KillOwned(notify);
  if (last) last();
}

void Tween::ClearCallbacks() {
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onStepComplete_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
}

int Tween::KillTargeted(const Object* object, bool complete) {
  if (killed_ || !HasTarget(object)) return 0;
  Kill(complete);
  return 1;
}

}  // namespace engine
