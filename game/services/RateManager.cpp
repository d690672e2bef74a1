#include "game/services/RateManager.hpp"

#include "game/bridge/AndroidUtils.hpp"

namespace brevo {

bool RateManager::LaunchAppReview() {
  AndroidUtils::Instance()->CallStatic("launchAppReview");
  return true;
}

}  // namespace brevo
