#pragma once
// The scenes the game is made of, registered with the engine by name.
#include "game/frame/SceneNames.hpp"

namespace brevo {

// StartScene (GamePrepare and LoadingScene), LoadingResourcesScene, Brevo_GameScene, the home view
// Brevo_MenuScene and the game selection SelectScene.
void RegisterGameScenes();

}  // namespace brevo
