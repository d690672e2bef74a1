#include "game/boot/LogicMan.hpp"

#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/rewards/GameMan.hpp"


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
  if (started || prepared_) return;
  if constexpr (!engine::WORKER_THREADS) return;  // read in place at the start
  // The tables are a few small files, read here; the levels are megabytes, checked by the workers
  // from now on (with no thread to be had, the start checks them all).
  Prepared p;
  p.prefix = gamePrefix;
  p.tables = ConfigMan::ReadTables(gamePrefix);
  if (p.tables) p.levels = LevelCheck::Batch::Start(p.tables->levels, gamePrefix);
  prepared_ = std::move(p);
}

void LogicMan::OnGameEnter() {
  engine::Log::Info("LogicMan OnGameEnter");
  PlayerMan::Instance()->InitData();
  const std::string& prefix = AppState::Instance()->GamePrefix;
  Loaded loaded;
  if (prepared_) {
    Prepared p = std::move(*prepared_);
    prepared_.reset();
    loaded.tables = std::move(p.tables);
    // Finish checks what the workers have not taken yet, rather than wait for them.
    loaded.levelsPlayable = p.levels && p.levels->Finish();
    // Prepared for another game than the one entered: its faults are logged, its result is not ours.
    if (p.prefix != prefix) loaded = Load(prefix);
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
