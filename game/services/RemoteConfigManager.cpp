#include "game/services/RemoteConfigManager.hpp"

#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/NativeBridge.hpp"

namespace brevo {

void RemoteConfigManager::SingletonInit() { NativeBridge::Get().SetRemoteConfigCallbacks(this, LifeToken()); }

void RemoteConfigManager::SetRemoteConfigReceivedCallback(std::function<void()> callback) {
  remoteReceivedCB = std::move(callback);
}

void RemoteConfigManager::OnRemoteConfigReceived() {
  if (remoteReceivedCB) remoteReceivedCB();
}

bool RemoteConfigManager::IsRemoteConfigReady() {
  return AndroidUtils::Instance()->CallStaticReturnInt("isRemoteConfigReady") > 0;
}

std::string RemoteConfigManager::GetRemoteConfig(const std::string& key) {
  return AndroidUtils::Instance()->CallStaticReturnStr("getRemoteConfig", {key});
}

}  // namespace brevo
