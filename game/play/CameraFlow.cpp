#include "game/play/CameraFlow.hpp"

#include "game/play/FollowOffset.hpp"

namespace brevo {

void CameraFlow::StartFlow() { flowed = StartFollow(*transform(), target, offset); }

void CameraFlow::LateUpdate() {
  if (flowed) Follow(*transform(), target, offset);
}

}  // namespace brevo
