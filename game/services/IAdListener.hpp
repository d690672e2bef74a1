#pragma once
// The one listener of the advertising manager (the reward flows): told how videos and
// interstitials went.
#include <string>

namespace brevo {

class IAdListener {
 public:
  virtual ~IAdListener() = default;
  virtual void OnRewardedVideoFinished(bool rewarded) = 0;
  virtual void OnInterstitialAdEnd(const std::string& channelName) = 0;
  virtual void OnShowVideoAdBegin() = 0;
  virtual void OnShowVideoAdEnd() = 0;
};

}  // namespace brevo
