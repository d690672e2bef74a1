#include "game/rewards/PopupMan.hpp"

#include "engine/core/Engine.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"

#include <random>
#include <vector>

namespace brevo {

std::optional<SkinConfig> PopupMan::GetRandomSkinConfig() const {
  const PlayerMan* player = PlayerMan::Instance();
  std::vector<const SkinConfig*> open;
  for (const SkinConfig& skin : ConfigMan::Instance()->skinConfigs) {
    if (skin.type == SkinRewardType::Reward || player->HasSkin(skin.id) || player->IsExperienceSkin(skin.id)) continue;
    open.push_back(&skin);
  }
  if (open.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
  return *open[pick(engine::Engine::Get().random())];
}

}  // namespace brevo
