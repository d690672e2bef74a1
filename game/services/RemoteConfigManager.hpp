#pragma once
// Remote configuration from the SDK: readiness, values by key, and one callback that the SDK's
// "onRemoteConfigReceived" (through NativeCallBack) runs.
#include "game/bridge/INativeRemoteConfigCallbacks.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <functional>
#include <string>

namespace brevo {

class RemoteConfigManager : public PersistentSingleton<RemoteConfigManager>, public INativeRemoteConfigCallbacks {
 public:
  // Registers with the bridge for the SDK's "onRemoteConfigReceived".
  void SingletonInit() override;
  void SetRemoteConfigReceivedCallback(std::function<void()> callback);
  // Runs the stored callback, when there is one.
  void OnRemoteConfigReceived() override;
  bool IsRemoteConfigReady();
  // The SDK's answer, unchanged.
  std::string GetRemoteConfig(const std::string& key);

  std::function<void()> remoteReceivedCB;
};

}  // namespace brevo
