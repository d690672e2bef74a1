#include "game/bridge/NativeCallBack.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/bridge/NativeBridge.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/RemoteConfigManager.hpp"

#include <array>
#include <utility>

namespace brevo {

namespace {
using Handler = void (NativeCallBack::*)(const std::string&);

constexpr std::array<std::pair<const char*, Handler>, 6> HANDLERS{{
    {"onShowInterstitialAdStart", &NativeCallBack::OnShowInterstitialAdStart},
    {"onInterstitialAdFinished", &NativeCallBack::OnInterstitialAdFinished},
    {"onShowVideoAdBegin", &NativeCallBack::OnShowVideoAdBegin},
    {"onVideoAdFinished", &NativeCallBack::OnVideoAdFinished},
    {"onShowVideoAdEnd", &NativeCallBack::OnShowVideoAdEnd},
    {"onRemoteConfigReceived", &NativeCallBack::OnRemoteConfigReceived},
}};
}  // namespace

void NativeCallBack::Awake() {
  NativeBridge& bridge = NativeBridge::Get();
  if (bridge.callbackInited) return;
  bridge.callbackInited = true;
  engine::DontDestroyOnLoad(gameObject());
}

void NativeCallBack::HandleMessage(const std::string& method, const std::string& payload) {
  for (const auto& [name, handler] : HANDLERS) {
    if (method == name) {
      (this->*handler)(payload);
      return;
    }
  }
  engine::Log::Warn("NativeCallBack unknown callback ignored: {}", method);
}

void NativeCallBack::OnShowInterstitialAdStart(const std::string&) { AdsManager::Instance()->OnAdStart(); }

void NativeCallBack::OnInterstitialAdFinished(const std::string& payload) {
  AdsManager::Instance()->OnAdFinished(payload);
}

void NativeCallBack::OnShowVideoAdBegin(const std::string&) {
  engine::Log::Info("NativeCallBack onShowVideoAdBegin");
  AdsManager::Instance()->OnShowVideoAdBegin();
}

void NativeCallBack::OnVideoAdFinished(const std::string& payload) {
  engine::Log::Info("NativeCallBack onVideoAdFinished");
  AdsManager::Instance()->OnVideoAdFinished(payload);
}

void NativeCallBack::OnShowVideoAdEnd(const std::string&) { AdsManager::Instance()->OnShowVideoAdEnd(); }

void NativeCallBack::OnRemoteConfigReceived(const std::string&) {
  RemoteConfigManager::Instance()->OnRemoteConfigReceived();
}

}  // namespace brevo
