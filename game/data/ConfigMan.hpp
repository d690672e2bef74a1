#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class ConfigMan : public PersistentSingleton<ConfigMan> {
 public:
  // Loads every configuration table; false when one is missing or broken.
  bool Reload();
};

}  // namespace brevo
