#pragma once
// Names of the scenes the boot registers, for the code below it that loads them by name.
namespace brevo {

// The scene the app loads first.
inline constexpr const char* FIRST_SCENE = "StartScene";
inline constexpr const char* LOADING_RESOURCES_SCENE = "LoadingResourcesScene";
inline constexpr const char* GAME_SCENE = "Brevo_GameScene";
// The home view of this game.
inline constexpr const char* MENU_SCENE = "Brevo_MenuScene";
// The family's game selection.
inline constexpr const char* SELECT_SCENE = "SelectScene";

}  // namespace brevo
