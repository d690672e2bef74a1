#pragma once
// The first scene's way into the game: language, render quality, the game's selection, the
// one-time start of the logic and the reward flows, then the game scene.
//
// The selection hands the interstitial interval to the ads manager, so a server configuration that
// is still on its way is waited for: until it arrives or for SERVER_CFG_WAIT seconds of frame
// time, whichever comes first, with the wait shown on the bar. An answer after that takes effect
// at the next selection.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Image;
}

namespace brevo {

class LoadingScene : public engine::Component {
 public:
  static constexpr float SERVER_CFG_WAIT = 2.0f;

  // The tables and the level check go to a worker as soon as the screen exists, so that the frame
  // that goes in mostly collects them.
  void Awake() override;
  // The first scene has no control of its own to wait for: it goes in on its first frame unless
  // the server configuration is awaited.
  void Start() override;
  void OnDestroy() override;

  void OnEnterGameScene();

  // Fill amount of the bar, 0 to 1: the part of the wait that has passed.
  float progress = 0.0f;
  engine::Handle<engine::Image> bar;

 private:
  engine::Routine WaitForServerCfg();
  void ShowProgress(float p);
};

}  // namespace brevo
