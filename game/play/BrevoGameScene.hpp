#pragma once
// The contents of the game scene "Brevo_GameScene": camera, background follower, the level's
// parent, the blade (from "Prefabs/Blade"), the run's user interface and the run controller wired
// to all of them. Built in code so that the scene needs no file of its own.
#include "game/data/ConfigEnums.hpp"

#include <string>

namespace engine {
class Scene;
}

namespace brevo {

class BrevoGameView;

class BrevoGameScene {
 public:
  static constexpr const char* BLADE_LAYER = "Player";
  static constexpr const char* SLICED_LAYER = "Ball";
  static constexpr int LEVEL_STEP_COUNT = 5;

  // Creates the objects in the active scene and returns the controller, which starts on the next
  // frame.
  static BrevoGameView* Build();
  // The object name of an upgrade's button under BrevoGameView::ndUpgrades ("UpgradeRewardCount").
  static std::string UpgradeButtonName(UpgradeType type);

  // Scene builder form, for SceneManager::RegisterScene.
  static void BuildScene(engine::Scene& scene);
};

}  // namespace brevo
