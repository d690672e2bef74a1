#include "game/bridge/NativeCallBack.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/bridge/NativeBridge.hpp"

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

namespace {
INativeAdCallbacks* Ads() { return NativeBridge::Get().AdCallbacks(); }
}  // namespace

void NativeCallBack::OnShowInterstitialAdStart(const std::string&) {
  if (INativeAdCallbacks* ads = Ads()) ads->OnAdStart();
}

void NativeCallBack::OnInterstitialAdFinished(const std::string& payload) {
  if (INativeAdCallbacks* ads = Ads()) ads->OnAdFinished(payload);
}

void NativeCallBack::OnShowVideoAdBegin(const std::string&) {
  engine::Log::Info("NativeCallBack onShowVideoAdBegin");
  if (INativeAdCallbacks* ads = Ads()) ads->OnShowVideoAdBegin();
}

void NativeCallBack::OnVideoAdFinished(const std::string& payload) {
  engine::Log::Info("NativeCallBack onVideoAdFinished");
  if (INativeAdCallbacks* ads = Ads()) ads->OnVideoAdFinished(payload);
}

void NativeCallBack::OnShowVideoAdEnd(const std::string&) {
  if (INativeAdCallbacks* ads = Ads()) ads->OnShowVideoAdEnd();
}

void NativeCallBack::OnRemoteConfigReceived(const std::string&) {
  if (INativeRemoteConfigCallbacks* remote = NativeBridge::Get().RemoteConfigCallbacks()) {
    remote->OnRemoteConfigReceived();
  }
}

}  // namespace brevo
