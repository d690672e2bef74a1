#pragma once
// A manager with no behaviour of its own; scenes that hold one keep their layout valid.
#include "game/frame/PersistentSingleton.hpp"

namespace brevo {

class GCManager : public PersistentSingleton<GCManager> {};

}  // namespace brevo
