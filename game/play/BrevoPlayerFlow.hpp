#pragma once
// This game's follower of the blade: the shared frame's CameraFlow under the game's own name, so
// level templates can name either.
#include "game/play/CameraFlow.hpp"

namespace brevo {

class BrevoPlayerFlow : public CameraFlow {};

}  // namespace brevo
