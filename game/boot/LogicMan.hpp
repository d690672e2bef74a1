#pragma once
// Starts the game logic once per process, however often the boot scene or the loading screen runs.
//
// What the start needs from disk (the configuration tables, and the check of every level they
// list) takes a few milliseconds: a loading screen hands it to a worker with Prepare as soon as it
// opens, and the start collects it. Without Prepare the start reads and checks in place.
#include "game/data/ConfigMan.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace brevo {

class LogicMan : public PersistentSingleton<LogicMan> {
 public:
  void StartGame();
  // The profile first, then the configuration tables (applying them looks at the skins owned).
  void OnGameEnter();
  // Reads the tables of the game under `gamePrefix` ("Brevo/") and checks its levels on a worker.
  // Nothing once the game has started or while a preparation runs. The start uses the result when
  // it enters the same game, and otherwise reads again; either way faults are logged once.
  void Prepare(const std::string& gamePrefix);
  // A preparation has ended and waits to be collected.
  bool isPrepared() const {
    return prepared_.valid() && prepared_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  bool started = false;
  // False once the configuration could not be loaded or a level of the level table cannot be
  // played: the game cannot be played and start-up stops.
  bool ready = true;

 private:
  struct Loaded {
    std::optional<ConfigMan::Tables> tables;
    bool levelsPlayable = false;
  };
  // Touches no game state: it runs on the worker.
  static Loaded Load(const std::string& gamePrefix);

  std::string preparedPrefix_;
  std::future<Loaded> prepared_;
};

}  // namespace brevo
