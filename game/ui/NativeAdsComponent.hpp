#pragma once
// The native advert slot of a scene: shown ("ads", x 0, y offsetY) from the component's first
// frame, taken away while any dialog is open and shown again when the last one closes, removed
// when the component goes. Dialogs are counted from "DialogPoped" and "DialogClosed", so the
// count starts at the slot's first frame: a dialog that was already open then is not counted.
#include "engine/core/Component.hpp"
#include "game/frame/TTEvent.hpp"
#include "game/frame/TTEventSubscription.hpp"

namespace brevo {

class NativeAdsComponent : public engine::Component {
 public:
  static constexpr const char* PLACEMENT = "ads";

  // The component type "NativeAdsComponent" (field "offsetY"); calling again is harmless.
  static void Register();

  // Where the slot stands, as the scene sets it (screen pixels above the banner's strip).
  int offsetY = 0;

  void Start() override;
  void OnDestroy() override;

  void OnDialogPoped(const TTEvent& e);
  void OnDialogClosed(const TTEvent& e);

  int popedCount() const { return popedCount_; }

 private:
  void ShowAd();

  int popedCount_ = 0;
  TTEventSubscription events_;
};

}  // namespace brevo
