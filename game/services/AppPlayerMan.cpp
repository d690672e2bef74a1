#include "game/services/AppPlayerMan.hpp"

namespace brevo {

void AppPlayerMan::InitData() {}

}  // namespace brevo
