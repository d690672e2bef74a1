#include "game/play/BrevoPlayerFlow.hpp"

#include "game/play/FollowOffset.hpp"

namespace brevo {

void BrevoPlayerFlow::StartFlow() { flowed = StartFollow(*transform(), target, offset); }

void BrevoPlayerFlow::LateUpdate() {
  if (flowed) Follow(*transform(), target, offset);
}

}  // namespace brevo
