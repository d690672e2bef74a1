#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class StoreMan : public PersistentSingleton<StoreMan> {
 public:
  void Init();
};

}  // namespace brevo
