#include "game/data/PlayerInfo.hpp"

#include "game/util/Utils.hpp"

namespace brevo {

PlayerInfo::PlayerInfo() : createDt(Utils::GetCurrentTime()) {}

PlayerInfo PlayerInfo::CreateDefault() {
  PlayerInfo p;
  p.skinMap.emplace();
  (*p.skinMap)[1] = true;
  p.itemMap.emplace();
  p.skinTimeMap.emplace();
  p.keyCollectedMap.emplace();
  p.upgradeCountMap.emplace();
  return p;
}

void PlayerInfo::FixPlayer(PlayerInfo& player) {
  if (!player.skinMap) {
    player.skinMap.emplace();
    (*player.skinMap)[1] = true;
  }
  if (!player.skinTimeMap) player.skinTimeMap.emplace();
  if (!player.keyCollectedMap) player.keyCollectedMap.emplace();
  if (!player.upgradeCountMap) player.upgradeCountMap.emplace();
}

}  // namespace brevo
