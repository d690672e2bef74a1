#pragma once
// Registers the level-play components with the component registry, so that level templates, the
// blade's template and the game scene can name them. Call at start-up before loading any of them;
// calling again is harmless.
namespace brevo {

void RegisterPlayComponents();

}  // namespace brevo
