#pragma once
// Minimal until its own work lands: counts results for the popup scheduler.
#include "game/frame/PersistentSingleton.hpp"

namespace brevo {

class PopupMan : public PersistentSingleton<PopupMan> {
 public:
  void AddResultCount() { ++resultCount; }
  int resultCount = 0;
};

}  // namespace brevo
