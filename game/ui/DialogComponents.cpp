/*
 * Runs the Register method of the dialog and interface components in one place. Object templates
 * refer to component types, their fields and their button handlers by string, and these calls tie
 * such strings to C++ types, as the store and wheel components show. It therefore has to run
 * before the first dialog is created from a template.
 */
#include "game/ui/DialogComponents.hpp"

#include "game/ui/BackComponent.hpp"
#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoBoxItemComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoDailyBonusItemComponent.hpp"
#include "game/ui/BrevoDebugComponent.hpp"
#include "game/ui/BrevoGetSkinComponent.hpp"
#include "game/ui/BrevoMainHome.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/BrevoSkinItemComponent.hpp"
#include "game/ui/BrevoSkinPageComponent.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/DiamondsComponent.hpp"
#include "game/ui/FailComponent.hpp"
#include "game/ui/GetItem3DComponent.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/ui/ImportComponent.hpp"
#include "game/ui/LackDiamondsComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NativeAdsComponent.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/NumberAnimation.hpp"
#include "game/ui/PageView.hpp"
#include "game/ui/PlayerOtherComponent.hpp"
#include "game/ui/SelectGameItem.hpp"
#include "game/ui/HelpComponent.hpp"
#include "game/ui/IdComponent.hpp"
#include "game/ui/LackDiamondsComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NewbieComponent.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/NumberAnimation.hpp"
#include "game/ui/PageView.hpp"
#include "game/ui/PauseComponent.hpp"
#include "game/ui/ReviveComponent.hpp"
#include "game/ui/SettingComponent.hpp"
#include "game/ui/TipsComponent.hpp"
#include "game/ui/UpgradeItem.hpp"

namespace brevo {

// A new component needs its header above and a call here; its own Register then supplies the field
// and handler names. Those names must match the ones used in the templates, and the compiler
// cannot check them.
void RegisterDialogComponents() {
  BackComponent::Register();
  BrevoResultComponent::Register();
  NumberAnimation::Register();
  GetItemComponent::Register();
  GetItem3DComponent::Register();
  LackDiamondsComponent::Register();
  LuckySpinComponent::Register();
  NoticeComponent::Register();
  TipsComponent::Register();
  DiamondsComponent::Register();
  BrevoGetSkinComponent::Register();
  PageView::Register();
  BrevoSkinItemComponent::Register();
  BrevoSkinPageComponent::Register();
  // Besides the type, this adds the click handlers under the "BrevoStoreComponent." prefix;
  // without it the store's buttons would have no handler to look up.
  BrevoStoreComponent::Register();
  BrevoBoxComponent::Register();
  BrevoBoxItemComponent::Register();
  SettingComponent::Register();
  BrevoDebugComponent::Register();
  // The wheel likewise brings its handlers for the video and close buttons.
  BrevoWheelComponent::Register();
  UpgradeItem::Register();
  BrevoDailyBonusComponent::Register();
  BrevoDailyBonusItemComponent::Register();
  BrevoMainHome::Register();
  ImportComponent::Register();
  NativeAdsComponent::Register();
  PlayerOtherComponent::Register();
  SelectGameItem::Register();
  PauseComponent::Register();
  FailComponent::Register();
  ReviveComponent::Register();
  HelpComponent::Register();
  NewbieComponent::Register();
  IdComponent::Register();
}

}  // namespace brevo
