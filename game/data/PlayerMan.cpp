#include "game/data/PlayerMan.hpp"

namespace brevo {

void PlayerMan::InitData() {}

}  // namespace brevo
