#include "engine/tween/TweenManager.hpp"


#include <algorithm>

namespace engine {

TweenManager::TweenManager() : engine_(Engine::TryGet()) {
  if (engine_) engine_->AddSystem(Stage::Animate, this);
}

TweenManager::~TweenManager() {
  if (engine_) engine_->RemoveSystem(this);
  // The scene is gone by now; callbacks would reach into destroyed objects, so none runs.
  for (const TweenPtr& t : tweens_) t->KillNow(false);
}

void TweenManager::Add(TweenPtr tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Run(Stage /*stage*/, float dt) {
  const float unscaled = engine_ ? engine_->time().unscaledDeltaTime : dt;
  running_ = true;
  // Tweens made by callbacks during the pass are appended and first step next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenPtr t = tweens_[i];  // a copy: the list may grow while this tween's callbacks run
    if (t->killed_ || t->nested_) continue;
    t->Advance(t->unscaled_ ? unscaled : dt);
  }
  running_ = false;
  Sweep();
}

void TweenManager::Sweep() {
  // Sequences own the tweens put into them; the list keeps only those that run on their own.
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->killed_ || t->nested_; });
}

std::vector<TweenPtr> TweenManager::TopLevel() const {
  std::vector<TweenPtr> out;
  out.reserve(tweens_.size());
  for (const TweenPtr& t : tweens_) {
    if (!t->killed_ && !t->nested_) out.push_back(t);
  }
  return out;
}

int TweenManager::KillAll(bool complete) {
  // Only the tweens alive now: those that completing callbacks make live on.
  int n = 0;
  for (const TweenPtr& t : TopLevel()) {
    if (t->killed_) continue;
    t->Kill(complete);
    ++n;
  }
  if (!running_) Sweep();
  return n;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (const TweenPtr& t : TopLevel()) n += t->KillTargeted(target, complete);
  if (!running_) Sweep();
  return n;
}

int TweenManager::PauseAll() {
  int n = 0;
  for (const TweenPtr& t : TopLevel()) {
    t->Pause();
    ++n;
  }
  return n;
}

int TweenManager::PlayAll() {
  int n = 0;
  for (const TweenPtr& t : TopLevel()) {
    t->Play();
    ++n;
  }
  return n;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const TweenPtr& t) { return !t->nested_ && t->isActive(); }));
}

}  // namespace engine
