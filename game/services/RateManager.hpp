#pragma once
// The store-review prompt. Whether the platform shows it is never known, so asking always counts
// as done.
#include "game/frame/PersistentSingleton.hpp"

namespace brevo {

class RateManager : public PersistentSingleton<RateManager> {
 public:
  bool LaunchAppReview();
};

}  // namespace brevo
