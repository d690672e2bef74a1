/*
 * Draws one calendar slot from a reward entry and a claimed flag. InitWith does all the work in a
 * single pass: it keeps the entry, switches the two claimed marks, sets the picture with a scale
 * chosen by ScaleOf, and writes the texts. Nothing here reads the profile, so a change of state
 * shows only after another InitWith.
 */
#include "game/ui/BrevoDailyBonusItemComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

#include <optional>
#include <string>

namespace brevo {
namespace {

// The factor depends on the reward type alone: a picture 200 units wide is shown 70 wide for SKIN
// and 120 wide for EGG_SKIN or WALL_SKIN. Types not listed keep full size.
float ScaleOf(ItemType type) {
  switch (type) {
    case ItemType::SKIN:
      return BrevoDailyBonusItemComponent::SKIN_SCALE;
    case ItemType::EGG_SKIN:
    case ItemType::WALL_SKIN:
      return BrevoDailyBonusItemComponent::EGG_WALL_SCALE;
    default:
      return 1.0f;
  }
}

}  // namespace

void BrevoDailyBonusItemComponent::Register() {
  using C = BrevoDailyBonusItemComponent;
  engine::ComponentRegistry::Register<C>("BrevoDailyBonusItemComponent")
      .Field("spBlack", &C::spBlack)
      .Field("spItem", &C::spItem)
      .Field("spClaimed", &C::spClaimed)
      .Field("lblCount", &C::lblCount)
      .Field("lblDay", &C::lblDay);
}

void BrevoDailyBonusItemComponent::InitWith(const DailyBonusConfig& data, std::int32_t day, bool /*current*/,
                                            bool claimed) {
  dailyBonusCfg = data;
  engine::Log::Info("daily bonus item day:{}, claimed:{}", day, claimed ? "True" : "False");
  dialog_parts::SetActive(spBlack, claimed);
  dialog_parts::SetActive(spClaimed, claimed);
  if (engine::Image* image = spItem.Get()) {
    engine::SpritePtr sprite;
    const ItemConfig item = data.CreateItemCfg();
    // With no sprite reference the pointer stays null, which the test below relies on.
    if (const std::optional<SpriteRef> ref = item.GetSprite()) sprite = Utils::GetSpriteFrame(ref->atlas, ref->name, true);
    // Types without a picture keep the template's placeholder rather than an empty square.
    if (sprite) image->SetSprite(std::move(sprite));
    const float scale = ScaleOf(data.type);
    image->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Comes after SetSprite so that the size is taken from the new picture; the scale above is
    // separate and multiplies it.
    image->SetNativeSize();
  }
  dialog_parts::SetText(lblCount, "x" + std::to_string(data.count));
  dialog_parts::SetTerm(lblDay, "day_title", {std::to_string(day)});
}

}  // namespace brevo
