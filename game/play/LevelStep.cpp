#include "game/play/LevelStep.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/PlayerMan.hpp"

#include <string>

namespace brevo {
namespace {

void Show(const engine::Handle<engine::Image>& image, bool on) {
  if (engine::Image* i = image.Get()) i->gameObject()->SetActive(on);
}

}  // namespace

void LevelStep::Init(std::int32_t level) {
  Show(sprPassed, false);
  Show(sprDoing, false);
  Show(sprLocked, false);
  Show(sprReward, false);
  if (engine::Text* label = lblLevel.Get()) label->SetText(std::to_string(level));
  const std::int32_t reached = PlayerMan::Instance()->GetLevel();
  if (level % REWARD_EVERY == 0) {
    Show(sprReward, true);
  } else if (level < reached) {
    Show(sprPassed, true);
  } else if (level == reached) {
    Show(sprDoing, true);
  } else {
    Show(sprLocked, true);
  }
}

}  // namespace brevo
