#pragma once
// Starts the game logic once per process, however often the boot scene or the loading screen runs.
#include "game/frame/PersistentSingleton.hpp"

namespace brevo {

class LogicMan : public PersistentSingleton<LogicMan> {
 public:
  void StartGame();
  // The profile first, then the configuration tables (configuration readers may look at it).
  void OnGameEnter();

  bool started = false;
  // False once the configuration could not be loaded or a level of the level table cannot be
  // played: the game cannot be played and start-up stops.
  bool ready = true;
};

}  // namespace brevo
