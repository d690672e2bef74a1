#pragma once
// Remote configuration from the SDK: readiness, values by key, and one callback that the SDK's
// "onRemoteConfigReceived" (through NativeCallBack) runs.
#include "game/frame/PersistentSingleton.hpp"

#include <functional>
#include <string>

namespace brevo {

class RemoteConfigManager : public PersistentSingleton<RemoteConfigManager> {
 public:
  void SetRemoteConfigReceivedCallback(std::function<void()> callback);
  // Runs the stored callback, when there is one.
  void OnRemoteConfigReceived();
  bool IsRemoteConfigReady();
  // The SDK's answer, unchanged.
  std::string GetRemoteConfig(const std::string& key);

  std::function<void()> remoteReceivedCB;
};

}  // namespace brevo
