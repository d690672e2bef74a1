#pragma once
// Everything a fresh engine needs before the game's scenes and templates can be used: component
// types for object templates, scene files, the collision rules between the game's layers and the
// mesh lookup for mesh colliders. The app calls it once per engine; so do tests that build levels.

namespace brevo {

void SetUpGame();

}  // namespace brevo
