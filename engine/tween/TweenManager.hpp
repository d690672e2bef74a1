#pragma once
// Steps every tween once a frame, at the Animate stage: game time for most, the frame clock for
// the unscaled ones. One per engine (Engine::Service<TweenManager>()); Tweens is the front door.
#include "engine/core/Engine.hpp"
#include "engine/tween/Tween.hpp"

#include <vector>

namespace engine {

class TweenManager final : public EngineService, public FrameSystem {
 public:
  TweenManager();
  ~TweenManager() override;

  // Starts stepping the tween from the next Animate stage.
  void Add(TweenPtr tween);
  void Run(Stage stage, float dt) override;

  // Each returns how many tweens it reached; tweens inside sequences count for Kill only.
  int KillAll(bool complete = false);
  int Kill(const Object* target, bool complete = false);
  int PauseAll();
  int PlayAll();
  // Live tweens that run on their own (a sequence counts once, whatever it holds).
  int ActiveCount() const;

 private:
  // Tweens that run on their own: every one reached by the calls above.
  std::vector<TweenPtr> TopLevel() const;
  void Sweep();

  Engine* engine_;
  std::vector<TweenPtr> tweens_;
  bool running_ = false;
};

}  // namespace engine
