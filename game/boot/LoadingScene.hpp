#pragma once
// The first scene's way into the game: language, render quality, the game's selection, the
// one-time start of the logic and the reward flows, then the game scene.
#include "engine/core/Component.hpp"

namespace brevo {

class LoadingScene : public engine::Component {
 public:
  // The first scene has no control of its own to wait for, so it goes in on its first frame.
  void Start() override;
  void OnDestroy() override;

  void OnEnterGameScene();
};

}  // namespace brevo
