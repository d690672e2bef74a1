#pragma once
// The scenes the game is made of, registered with the engine by name.
namespace brevo {

// The scene the app loads first.
inline constexpr const char* FIRST_SCENE = "StartScene";
inline constexpr const char* LOADING_RESOURCES_SCENE = "LoadingResourcesScene";
inline constexpr const char* GAME_SCENE = "Brevo_GameScene";

// StartScene (GamePrepare and LoadingScene), LoadingResourcesScene and Brevo_GameScene.
void RegisterGameScenes();

}  // namespace brevo
