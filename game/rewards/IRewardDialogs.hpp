#pragma once
// The dialogs the reward flows open (StoreMan's popups and slot roll, GameMan's last-level
// notice). The dialogs live in game/ui, above this library: the set-up installs them as
// Injected<IRewardDialogs>, and the flows reach them through RewardDialogs(). Each call pops its
// dialog and runs the creator's action after the dialog has closed.
#include "engine/ui/Sprite.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brevo {

class IRewardDialogs {
 public:
  virtual ~IRewardDialogs() = default;
  // The reward popup: a picture and an amount ("+500").
  virtual void PopGetItem(engine::SpritePtr sprite, const std::string& count, std::function<void(bool)> endAction) = 0;
  // The slot roll that lands on multi, drawn among range.
  virtual void PopLuckySpin(std::int32_t multi, const std::vector<std::int32_t>& range,
                            std::function<void()> endCallback) = 0;
  // A one-button notice.
  virtual void PopNotice(const std::string& info, std::function<void()> okAction) = 0;
};

// The installed dialogs. Without them (a set-up that left them out) every call is logged as an
// error with what it would have shown, and its action runs at once, as if the dialog had been
// closed, so that no reward is lost and the flow goes on.
IRewardDialogs& RewardDialogs();

}  // namespace brevo
