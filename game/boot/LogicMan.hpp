#pragma once
// Starts the game logic once per process, however often the boot scene or the loading screen runs.
//
// What the start needs from disk (the configuration tables, and the check of every level they
// list) takes a few milliseconds: a loading screen calls Prepare as soon as it opens, which reads
// the small tables at once and hands the levels to a few worker threads, and the start collects
// it, checking whatever files are still left itself rather than only waiting. Without Prepare the
// start reads and checks in place.
#include "game/data/ConfigMan.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/play/LevelCheck.hpp"

#include <memory>
#include <optional>
#include <string>

namespace brevo {

class LogicMan : public PersistentSingleton<LogicMan> {
 public:
  void StartGame();
  // The profile first, then the configuration tables (applying them looks at the skins owned).
  void OnGameEnter();
  // Reads the tables of the game under `gamePrefix` ("Brevo/") and starts the check of its levels
  // on worker threads. Nothing once the game has started or while a preparation runs. The start
  // uses the result when it enters the same game, and otherwise reads again; either way faults are
  // logged once.
  void Prepare(const std::string& gamePrefix);
  // A preparation has ended and waits to be collected.
  bool isPrepared() const { return prepared_ && (!prepared_->levels || prepared_->levels->isDone()); }

  bool started = false;
  // False once the configuration could not be loaded or a level of the level table cannot be
  // played: the game cannot be played and start-up stops.
  bool ready = true;

 private:
  struct Loaded {
    std::optional<ConfigMan::Tables> tables;
    bool levelsPlayable = false;
  };
  // Touches no game state.
  static Loaded Load(const std::string& gamePrefix);

  struct Prepared {
    std::string prefix;
    std::optional<ConfigMan::Tables> tables;
    std::shared_ptr<LevelCheck::Batch> levels;  // none when the tables could not be read
  };
  std::optional<Prepared> prepared_;
};

}  // namespace brevo
