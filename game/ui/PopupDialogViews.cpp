/*
 * Forwards each popup request to the dialog class that shows it, so callers holding only the
 * IPopupDialogs interface need not know those classes. It keeps no state, and callbacks are moved
 * on to the dialog.
 */
#include "game/ui/PopupDialogViews.hpp"

#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/GetItemComponent.hpp"

#include <utility>

namespace brevo {

void PopupDialogViews::PopWatchAds(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc,
                                   float spriteScale, const std::string& rewardName,
                                   std::function<void(bool)> endAction, const std::string& audioName) {
  GetItemComponent::CreateAndPopWatchAds(std::move(sprite), desc, buttonDesc, spriteScale, rewardName,
                                         std::move(endAction), audioName);
}

void PopupDialogViews::PopChestRoom(std::function<void()> closeAction) {
  BrevoBoxComponent::CreateAndPop(std::move(closeAction));
}

void PopupDialogViews::PopDailyBonus() { BrevoDailyBonusComponent::CreateAndPop(); }

// The wheel's factory takes one more argument ahead of the close action. The interface has no
// counterpart for it, so null is passed.
void PopupDialogViews::PopWheel(std::function<void(bool)> closeAction) {
  BrevoWheelComponent::CreateAndPop(nullptr, std::move(closeAction));
}

}  // namespace brevo
