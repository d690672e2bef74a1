#pragma once
// The scenes the game is made of, registered with the engine by name.
#include "game/frame/SceneNames.hpp"

namespace brevo {

// StartScene (GamePrepare and LoadingScene), LoadingResourcesScene and Brevo_GameScene.
void RegisterGameScenes();

}  // namespace brevo
