#include "game/boot/LogicMan.hpp"

#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/rewards/GameMan.hpp"

#include <system_error>

namespace brevo {

void LogicMan::StartGame() {
  if (started) return;
  started = true;
  OnGameEnter();
}

LogicMan::Loaded LogicMan::Load(const std::string& gamePrefix) {
  Loaded loaded;
  loaded.tables = ConfigMan::ReadTables(gamePrefix);
  // A level that cannot be built stops the start like a broken table: met only in a run, it would
  // be an empty scene with no way forward.
  loaded.levelsPlayable = loaded.tables && LevelCheck::CheckAll(loaded.tables->levels, gamePrefix);
  return loaded;
}

void LogicMan::Prepare(const std::string& gamePrefix) {
  if (started || prepared_.valid()) return;
  if constexpr (!engine::WORKER_THREADS) return;  // read in place at the start
  try {
    prepared_ = std::async(std::launch::async, &LogicMan::Load, gamePrefix);
    preparedPrefix_ = gamePrefix;
  } catch (const std::system_error& e) {
    engine::Log::Warn("LogicMan: no worker for the start ({}); it reads in place", e.what());
  }
}

void LogicMan::OnGameEnter() {
  engine::Log::Info("LogicMan OnGameEnter");
  PlayerMan::Instance()->InitData();
  const std::string& prefix = AppState::Instance()->GamePrefix;
  Loaded loaded;
  if (prepared_.valid()) {
    loaded = prepared_.get();
    // Prepared for another game than the one entered: its faults were logged, its result is not ours.
    if (preparedPrefix_ != prefix) loaded = Load(prefix);
  } else {
    loaded = Load(prefix);
  }
  if (loaded.tables) ConfigMan::Instance()->Apply(std::move(*loaded.tables));
  ready = loaded.tables && loaded.levelsPlayable;
  // The check walked every level without keeping it: the one about to be played is parsed on a
  // worker while the game scene builds, so that the level's first frame only builds it.
  if (ready) engine::TemplateCache::Preload(LevelCheck::TemplatePath(GameMan::Instance()->GetLevelConfig().id));
}

}  // namespace brevo
