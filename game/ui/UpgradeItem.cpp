#include "game/ui/UpgradeItem.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

#include <string>
#include <vector>

namespace brevo {
namespace {

using dialog_parts::SetActive;
using dialog_parts::SetText;

struct Face {
  const char* icon;
  const char* nameTerm;
};

// Icon (atlas "UI") and name's term of each upgrade; another value keeps its icon and has no name.
const Face* FaceOf(UpgradeType type) {
  static const Face REWARD{"buff_1", "upgrade_reward"};
  static const Face LENGTH{"buff_2", "upgrade_length"};
  static const Face WEAR{"buff_3", "upgrade_wear"};
  switch (type) {
    case UpgradeType::RewardCount:
      return &REWARD;
    case UpgradeType::PencilAdd:
      return &LENGTH;
    case UpgradeType::PencilConsume:
      return &WEAR;
  }
  return nullptr;
}

}  // namespace

void UpgradeItem::Register() {
  using C = UpgradeItem;
  engine::ComponentRegistry::Register<C>("UpgradeItem")
      .Field("lblName", &C::lblName)
      .Field("lblIcon", &C::lblIcon)
      .Field("ndDiamond", &C::ndDiamond)
      .Field("ndWatchAds", &C::ndWatchAds)
      .Field("ndUpgradeFull", &C::ndUpgradeFull)
      .Field("lblDiamond", &C::lblDiamond)
      .Field("lblLevel", &C::lblLevel)
      .Field("ndAnim", &C::ndAnim)
      .Field("ndUpgrade", &C::ndUpgrade)
      .Field("upgradeType", &C::upgradeType);
  engine::ButtonHandlers::Register("UpgradeItem.OnUpgradeClicked", &C::OnUpgradeClicked);
}

void UpgradeItem::Start() {
  events_.Listen(Constant::UpdateDiamonds, TTListenerSelector(this, &UpgradeItem::OnUpdateDiamonds));
}

void UpgradeItem::Init(UpgradeType type) {
  upgradeType = type;
  SetActive(ndAnim, false);
  Refresh();
}

void UpgradeItem::Refresh() {
  SetActive(ndWatchAds, false);
  SetActive(ndDiamond, false);
  SetActive(ndUpgradeFull, false);
  SetActive(ndUpgrade, false);
  const Face* face = FaceOf(upgradeType);
  if (face != nullptr) {
    if (engine::Image* icon = lblIcon.Get()) Utils::SetSpriteFrame(icon, "UI", face->icon);
  }
  if (face != nullptr) {
    dialog_parts::SetTerm(lblName, face->nameTerm);
  } else {
    SetText(lblName, "");
  }

  const std::int32_t count = PlayerMan::Instance()->GetUpgradeCount(upgradeType);
  dialog_parts::SetTerm(lblLevel, LEVEL_TERM, {std::to_string(count)});
  const std::vector<std::int32_t>* costs = ConfigMan::Instance()->GetUpgradeCosts(upgradeType);
  const std::size_t prices = costs != nullptr ? costs->size() : 0;
  engine::Log::Info("count:{},cost count:{}", count, prices);
  if (count >= 0 && static_cast<std::size_t>(count) < prices) {
    full_ = false;
    costDiamonds = (*costs)[static_cast<std::size_t>(count)];
    SetText(lblDiamond, std::to_string(costDiamonds));
    const bool enough = IsDiamondEnough();
    SetActive(ndWatchAds, !enough);
    SetActive(ndDiamond, enough);
    SetActive(ndUpgrade, enough);
    SetInteractable(true);
  } else {
    full_ = true;
    SetInteractable(false);
    SetActive(ndUpgradeFull, true);
  }
}

void UpgradeItem::OnUpdateDiamonds(const TTEvent& /*e*/) { Refresh(); }

bool UpgradeItem::IsDiamondEnough() const { return PlayerMan::Instance()->GetDiamonds() >= costDiamonds; }

void UpgradeItem::PlayClickAnim() {
  engine::GameObject* anim = ndAnim.Get();
  if (anim == nullptr) return;
  anim->SetActive(true);
  if (auto* animator = anim->GetComponent<engine::Animator>()) animator->SetTrigger(ANIM_TRIGGER);
}

void UpgradeItem::OnUpgradeClicked() {
  // A full upgrade has no price left; a click that reaches it anyway (a template that binds the
  // handler past the button's state) must not buy past the table.
  if (full_) return;
  AudioPlayer::Instance()->PlayEffectByKey("button");
  if (!IsDiamondEnough()) {
    engine::Handle<UpgradeItem> self(this);
    StoreMan::Instance()->CheckAndShowRewardVideo("upgrade", [self](bool watched) {
      UpgradeItem* item = self.Get();
      if (!watched || item == nullptr) return;
      item->PlayClickAnim();
      PlayerMan::Instance()->AddUpgradeCount(item->upgradeType);
      item->Refresh();
    });
    return;
  }
  PlayClickAnim();
  const UpgradeType type = upgradeType;
  // The payment's "UpdateDiamonds" already redraws this button, before the count has grown; the
  // Refresh below shows the purchase.
  PlayerMan::Instance()->AddDiamonds(-costDiamonds, "upgrade", "upgrade", 1, true);
  PlayerMan::Instance()->AddUpgradeCount(type);
  Refresh();
}

void UpgradeItem::SetInteractable(bool on) {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->interactable = on;
}

}  // namespace brevo
