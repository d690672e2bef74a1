#include "game/boot/LogicMan.hpp"

#include "engine/core/Log.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/LevelCheck.hpp"

namespace brevo {

void LogicMan::StartGame() {
  if (started) return;
  started = true;
  OnGameEnter();
}

void LogicMan::OnGameEnter() {
  engine::Log::Info("LogicMan OnGameEnter");
  PlayerMan::Instance()->InitData();
  ConfigMan* config = ConfigMan::Instance();
  // A level that cannot be built stops the start like a broken table: met only in a run, it would
  // be an empty scene with no way forward.
  ready = config->Reload() && LevelCheck::CheckAll(config->levelConfigs);
}

}  // namespace brevo
