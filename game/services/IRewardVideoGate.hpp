#pragma once
// The running game's gate for rewarded videos, as the family frame (AppsMan) reaches it: the gate
// lives with the game's reward flows above this library, so the set-up installs it as
// Injected<IRewardVideoGate>.
#include <functional>
#include <string>

namespace brevo {

class IRewardVideoGate {
 public:
  virtual ~IRewardVideoGate() = default;
  // Shows a rewarded video when one is ready; resultAction (may be empty) hears whether it was
  // watched.
  virtual void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) = 0;
};

}  // namespace brevo
