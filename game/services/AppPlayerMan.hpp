#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class AppPlayerMan : public PersistentSingleton<AppPlayerMan> {
 public:
  void InitData();
};

}  // namespace brevo
