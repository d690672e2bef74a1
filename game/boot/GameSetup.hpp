#pragma once
// Everything a fresh engine needs before the game's scenes and templates can be used: component
// types for object templates, scene files, the collision rules between the game's layers and the
// mesh lookup for mesh colliders. The app calls it once per engine; so do tests that build levels.

namespace brevo {

void SetUpGame();

// The calls that go up the order of the game's libraries (game/README.md), connected for this
// engine: the reward flows open the dialogs of game/ui, the family frame's video requests reach
// this game's reward gate, and a diamond gain that asks for its sound rings and vibrates.
// The composition root (GameRoot) runs it at boot. A second call for the same engine changes
// nothing.
void ConnectGameLayers();

}  // namespace brevo
