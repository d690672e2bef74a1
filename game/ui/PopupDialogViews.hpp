#pragma once
// The popup scheduler's dialogs as this game shows them: the video offer (GetItemComponent on
// "Prefabs/BoxView"), the key chest room (BrevoBoxComponent), the daily bonus
// (BrevoDailyBonusComponent) and the lucky wheel (BrevoWheelComponent). The set-up installs one
// as Injected<IPopupDialogs>.
#include "game/rewards/IPopupDialogs.hpp"

namespace brevo {

class PopupDialogViews : public IPopupDialogs {
 public:
  void PopWatchAds(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc, float spriteScale,
                   const std::string& rewardName, std::function<void(bool)> endAction,
                   const std::string& audioName) override;
  void PopChestRoom(std::function<void()> closeAction) override;
  void PopDailyBonus() override;
  void PopWheel(std::function<void(bool)> closeAction) override;
};

}  // namespace brevo
