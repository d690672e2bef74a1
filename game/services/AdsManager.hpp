#pragma once
// Minimal until its own work lands: banner, interstitials and rewarded videos.
#include "game/frame/PersistentSingleton.hpp"

namespace brevo {

class AdsManager : public PersistentSingleton<AdsManager> {
 public:
  void Init(int adInterval);
  void SetAdInterval(int seconds);
  bool IsRewardVideoReady();
};

}  // namespace brevo
