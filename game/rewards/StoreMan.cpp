#include "game/rewards/StoreMan.hpp"

namespace brevo {

void StoreMan::Init() {}

}  // namespace brevo
