#pragma once
// The SDK's "onRemoteConfigReceived" as the remote configuration hears it. The manager registers
// with NativeBridge; NativeCallBack calls it.
namespace brevo {

class INativeRemoteConfigCallbacks {
 public:
  virtual ~INativeRemoteConfigCallbacks() = default;
  virtual void OnRemoteConfigReceived() = 0;
};

}  // namespace brevo
