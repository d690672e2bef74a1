#include "game/boot/LogicMan.hpp"

#include "engine/core/Log.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"

namespace brevo {

void LogicMan::StartGame() {
  if (started) return;
  started = true;
  OnGameEnter();
}

void LogicMan::OnGameEnter() {
  engine::Log::Info("LogicMan OnGameEnter");
  PlayerMan::Instance()->InitData();
  ready = ConfigMan::Instance()->Reload();
}

}  // namespace brevo
