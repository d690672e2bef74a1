/*
 * Keeps one native advert placement in step with the dialogs on screen. Start subscribes to the
 * dialog events and shows the advert; the two handlers then share popedCount_ to decide when it
 * goes and returns. OnDestroy ends the subscription and removes the placement.
 */
#include "game/ui/NativeAdsComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/services/AdsManager.hpp"

namespace brevo {

void NativeAdsComponent::Register() {
  engine::ComponentRegistry::Register<NativeAdsComponent>("NativeAdsComponent")
      .Field("offsetY", &NativeAdsComponent::offsetY);
}

void NativeAdsComponent::Start() {
  events_.Listen(AppConstant::DialogClosed, TTListenerSelector(this, &NativeAdsComponent::OnDialogClosed));
  events_.Listen(AppConstant::DialogPoped, TTListenerSelector(this, &NativeAdsComponent::OnDialogPoped));
  ShowAd();
}

void NativeAdsComponent::ShowAd() { AdsManager::Instance()->ShowNativeAd(PLACEMENT, 0, offsetY); }

void NativeAdsComponent::OnDialogPoped(const TTEvent& /*e*/) {
  ++popedCount_;
  AdsManager::Instance()->RemoveNativeAd(PLACEMENT);
}

void NativeAdsComponent::OnDialogClosed(const TTEvent& /*e*/) {
  --popedCount_;
  // With two dialogs open, the first close leaves 1 and the advert stays away; the second gives 0
  // and brings it back.
  if (popedCount_ <= 0) {
    // A dialog closed that opened before the slot: the count starts again from no dialog.
    popedCount_ = 0;
    ShowAd();
  }
}

void NativeAdsComponent::OnDestroy() {
  events_.Reset();
  AdsManager::Instance()->RemoveNativeAd(PLACEMENT);
}

}  // namespace brevo
