#pragma once
// Minimal until its own work lands: only what other managers already call.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class DialogManager : public PersistentSingleton<DialogManager> {
 public:
  void CloseAll();
};

}  // namespace brevo
