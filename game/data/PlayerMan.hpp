#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class PlayerMan : public PersistentSingleton<PlayerMan> {
 public:
  void InitData();
};

}  // namespace brevo
