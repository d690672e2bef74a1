#include "game/data/ConfigRecords.hpp"

#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"

namespace brevo {
namespace {

std::string UiAtlas() { return AppState::Instance()->GamePrefix + "UI"; }
std::string SkinsAtlas() { return AppState::Instance()->GamePrefix + "SkinsUI"; }

}  // namespace

SpriteRef SkinConfig::GetSprite() const { return {SkinsAtlas(), "skin_" + std::to_string(id)}; }

std::optional<SpriteRef> ItemConfig::GetSprite() const {
  if (image.empty()) return std::nullopt;
  if (type == ItemType::DIAMOND) return SpriteRef{UiAtlas(), image};
  if (type == ItemType::SKIN) return SpriteRef{SkinsAtlas(), image};
  return std::nullopt;
}

std::optional<SpriteRef> BoxConfig::GetSprite() const {
  if (type == ItemType::DIAMOND) return SpriteRef{UiAtlas(), "icon_coin"};
  if (type == ItemType::SKIN && skinConfig) return skinConfig->GetSprite();
  return std::nullopt;
}

ItemConfig RewardConfig::CreateItemCfg() const {
  ItemConfig item{type, count, "", skinConfig, experienceSkin};
  if (type == ItemType::DIAMOND) {
    item.image = "icon_coin";
  } else if (type == ItemType::SKIN && skinConfig) {
    item.image = skinConfig->image;
  }
  return item;
}

ItemConfig DailyBonusConfig::CreateItemCfg() const {
  ItemConfig item{type, count, "", skinConfig, experienceSkin};
  if (type == ItemType::DIAMOND || type == ItemType::COINS) {
    item.image = image;
  } else if (type == ItemType::SKIN) {
    item.image = "skin_" + std::to_string(extra);
  }
  return item;
}

}  // namespace brevo
