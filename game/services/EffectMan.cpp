#include "game/services/EffectMan.hpp"

namespace brevo {



}  // namespace brevo
