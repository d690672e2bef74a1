#pragma once
// One upgrade button of the game view before a run. The n-th purchase of its upgrade costs the
// n-th price of the upgrade table; the button shows the diamond face when the balance covers it,
// the video face when it does not (a watched video buys it free) and the full mark when every
// price is used, and then no longer reacts. It redraws on every "UpdateDiamonds" from its first
// frame on, so a purchase on one button refreshes the others.
//
// Pitfall: until its first frame (or a click) the button shows what its template set up.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigEnums.hpp"
#include "game/frame/TTEventSubscription.hpp"

#include <cstdint>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo {

class UpgradeItem : public engine::Component {
 public:
  static void Register();

  static constexpr const char* ANIM_TRIGGER = "Anim";
  // The count and its suffix, "{0}级" in Chinese.
  static constexpr const char* LEVEL_TERM = "upgrade_level";

  // From the template.
  engine::Handle<engine::Text> lblName;
  engine::Handle<engine::Image> lblIcon;
  engine::Handle<engine::GameObject> ndDiamond;
  engine::Handle<engine::GameObject> ndWatchAds;
  engine::Handle<engine::GameObject> ndUpgradeFull;
  engine::Handle<engine::Text> lblDiamond;
  engine::Handle<engine::Text> lblLevel;
  engine::Handle<engine::GameObject> ndAnim;
  engine::Handle<engine::GameObject> ndUpgrade;
  UpgradeType upgradeType = UpgradeType::RewardCount;

  // The price of the next purchase.
  std::int32_t costDiamonds = 0;

  void Start() override;

  void Init(UpgradeType type);
  void Refresh();
  bool IsDiamondEnough() const;
  void PlayClickAnim();
  void OnUpgradeClicked();
  void OnUpdateDiamonds(const TTEvent& e);
  // Every price of the table is used: the button does not react.
  bool isFull() const { return full_; }

 private:
  void SetInteractable(bool on);

  bool full_ = false;
  TTEventSubscription events_;
};

}  // namespace brevo
