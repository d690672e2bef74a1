#include "game/data/ConfigMan.hpp"

namespace brevo {

bool ConfigMan::Reload() { return true; }

}  // namespace brevo
