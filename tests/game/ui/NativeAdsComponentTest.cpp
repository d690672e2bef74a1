/*
 * Checks that the native ad slot of the home view is drawn only while no dialog is open, and that
 * it goes away with its component or its scene. Each test switches to the desktop SDK before
 * opening the menu scene, so what the slot asks for can be read back through nativeShown().
 * Dialogs are opened and closed through the dialog code, and a Step() runs before the slot is
 * looked at again.
 */
#include "game/ui/NativeAdsComponent.hpp"

#include "game/services/AdsManager.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/SettingComponent.hpp"
#include "tests/game/ui/HomeFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

using NativeAdsComponentTest = HomeTest;

// The slot of the home view through the desktop SDK, which draws it while it is shown.
TEST_F(NativeAdsComponentTest, HiddenWhileAnyDialogIsOpenAndShownAgainWhenTheLastCloses) {
  DesktopSdk& desktop = UseDesktopSdk();
  Open(MENU_SCENE);
  auto* slot = engine::FindObjectOfType<NativeAdsComponent>();
  ASSERT_NE(slot, nullptr) << "the home carries the slot";
  EXPECT_TRUE(desktop.nativeShown());
  EXPECT_EQ(desktop.nativeY(), BrevoMenuScene::NATIVE_OFFSET_Y);
  EXPECT_EQ(AdsManager::Instance()->IsShowNativeAd(NativeAdsComponent::PLACEMENT), true) << "the SDK answers truly";

  BrevoStoreComponent::CreateAndPop();
  SettingComponent::CreateAndPop();
  Step();
  ASSERT_EQ(OpenDialogs().size(), 2u);
  EXPECT_FALSE(desktop.nativeShown());
  // The slot keeps a count of open dialogs instead of a flag, so closing one of the two leaves it
  // hidden.
  EXPECT_EQ(slot->popedCount(), 2);

  DialogManager::Instance()->Close(Named("SettingView"));
  Step();
  EXPECT_FALSE(desktop.nativeShown()) << "one dialog is still open";
  EXPECT_FALSE(AdsManager::Instance()->IsShowNativeAd(NativeAdsComponent::PLACEMENT));

  DialogManager::Instance()->Close(Named("SkinView"));
  Step();
  EXPECT_TRUE(desktop.nativeShown());
  EXPECT_EQ(slot->popedCount(), 0);
}

// A dialog that was open before the slot started closes: the slot stays up, and the next dialog
// still takes it down.
TEST_F(NativeAdsComponentTest, ADialogOpenedBeforeTheSlotDoesNotUnbalanceTheCount) {
  DesktopSdk& desktop = UseDesktopSdk();
  Open(MENU_SCENE);
  auto* slot = engine::FindObjectOfType<NativeAdsComponent>();
  ASSERT_NE(slot, nullptr);
  // The home's own slot is removed so that a new one can start while a dialog is already up.
  engine::DestroyImmediate(slot->gameObject());
  EXPECT_FALSE(desktop.nativeShown()) << "removed with the component";

  BrevoStoreComponent::CreateAndPop();
  Step();
  // This slot never saw the store dialog open, so the close that follows has no opening to match
  // it.
  slot = engine::GameObject::Create("NativeAds")->AddComponent<NativeAdsComponent>();
  Step();
  DialogManager::Instance()->Close(Named("SkinView"));
  Step();
  EXPECT_TRUE(desktop.nativeShown());
  SettingComponent::CreateAndPop();
  SettingComponent::CreateAndPop();
  Step();
  DialogManager::Instance()->CloseAll();
  Step();
  EXPECT_TRUE(desktop.nativeShown());
  SettingComponent::CreateAndPop();
  SettingComponent::CreateAndPop();
  Step();
  // A count that had slipped to -1 would come to 0 here (-1 + 2 - 1) and show the ad under the
  // remaining dialog.
  DialogManager::Instance()->Close(DialogManager::Instance()->dialogs().back());
  Step();
  EXPECT_FALSE(desktop.nativeShown()) << "one of the two is still open";
}

TEST_F(NativeAdsComponentTest, LeavingTheHomeRemovesTheSlot) {
  DesktopSdk& desktop = UseDesktopSdk();
  Open(MENU_SCENE);
  ASSERT_TRUE(desktop.nativeShown());
  Open(GAME_SCENE);
  EXPECT_FALSE(desktop.nativeShown());
}

}  // namespace
}  // namespace brevo::test
