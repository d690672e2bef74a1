#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class EffectMan : public PersistentSingleton<EffectMan> {
 public:
  float moveSpeed = 2500.0f;
};

}  // namespace brevo
