#pragma once
// The dialogs the popup scheduler opens between levels: the video offer, the key chest room, the
// daily bonus and the lucky wheel. They live in game/ui, above this library: the set-up installs
// them as Injected<IPopupDialogs>, and PopupMan reaches them through PopupDialogs(). Each call pops
// its dialog and runs the creator's action after the dialog has closed. The plain reward popup is
// IRewardDialogs::PopGetItem.
#include "engine/ui/Sprite.hpp"

#include <functional>
#include <string>

namespace brevo {

class IPopupDialogs {
 public:
  virtual ~IPopupDialogs() = default;
  // The video offer: a picture at spriteScale, a description and the caption of its watch
  // button; the video runs under rewardName, audioName sounds as it opens. endAction(true) after
  // a watched video, endAction(false) when it was closed without one.
  virtual void PopWatchAds(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc,
                           float spriteScale, const std::string& rewardName, std::function<void(bool)> endAction,
                           const std::string& audioName) = 0;
  // A new visit of the key chest room with its three keys.
  virtual void PopChestRoom(std::function<void()> closeAction) = 0;
  // Today's daily bonus; it records the claim itself and tells nobody when it closes.
  virtual void PopDailyBonus() = 0;
  // The lucky wheel, spinning as it opens; closeAction(wheeled) once it has closed.
  virtual void PopWheel(std::function<void(bool)> closeAction) = 0;
};

// The installed dialogs. Without them (a set-up that left them out) every call is logged as an
// error with what it would have shown, and its action runs at once, as if the dialog had been
// closed without a video, so that the flow goes on.
IPopupDialogs& PopupDialogs();

}  // namespace brevo
