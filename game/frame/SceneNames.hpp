#pragma once
// Names of the scenes the boot registers, for the code below it that loads them by name.
namespace brevo {

// The scene the app loads first.
inline constexpr const char* FIRST_SCENE = "StartScene";
inline constexpr const char* LOADING_RESOURCES_SCENE = "LoadingResourcesScene";
inline constexpr const char* GAME_SCENE = "Brevo_GameScene";

}  // namespace brevo
