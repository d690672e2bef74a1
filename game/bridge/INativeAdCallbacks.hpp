#pragma once
// The SDK's advert callbacks as the advertising manager hears them, one call per callback. The
// manager registers with NativeBridge; NativeCallBack calls it.
#include <string>

namespace brevo {

class INativeAdCallbacks {
 public:
  virtual ~INativeAdCallbacks() = default;
  virtual void OnAdStart() = 0;
  virtual void OnAdFinished(const std::string& payload) = 0;
  virtual void OnShowVideoAdBegin() = 0;
  virtual void OnVideoAdFinished(const std::string& payload) = 0;
  virtual void OnShowVideoAdEnd() = 0;
};

}  // namespace brevo
