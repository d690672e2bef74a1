#include "game/ui/BrevoResultComponent.hpp"

#include "engine/core/Log.hpp"
#include "game/play/GameMan.hpp"

namespace brevo {

void BrevoResultComponent::CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                                        CloseAction c) {
  // TODO: the result view (reward, claims, skin progress) is not built yet; until it is, the
  // outcome is logged and the game goes straight on as a plain claim would.
  engine::Log::Info("BrevoResultComponent result success:{} level:{} fruit:{} multi:{}", success, level, goldCount,
                    rewardMulti);
  GameMan::Instance()->CheckAndEnterGameScene();
  if (c) c(success);
}

}  // namespace brevo
