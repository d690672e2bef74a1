#pragma once
// Receives the SDK's callbacks: the component on the scene object "NativeCallBack", which the boot
// creates once and keeps across scene loads. The bridge hands each queued callback to
// HandleMessage on the main thread; the handlers pass it on to the advertising and
// remote-configuration managers, which sit above the bridge and so register themselves with it
// (NativeBridge::SetAdCallbacks, SetRemoteConfigCallbacks) when they start. A callback for a part
// that has not registered, or whose object has gone, has nobody to reach and is dropped.
#include "engine/core/Component.hpp"

#include <string>

namespace brevo {

class NativeCallBack : public engine::Component {
 public:
  // The first receiver of the process keeps its object alive across scene loads.
  void Awake() override;

  // Dispatches a callback by its method name; an unknown name is logged and ignored.
  void HandleMessage(const std::string& method, const std::string& payload);

  void OnShowInterstitialAdStart(const std::string& payload);
  void OnInterstitialAdFinished(const std::string& payload);
  void OnShowVideoAdBegin(const std::string& payload);
  void OnVideoAdFinished(const std::string& payload);
  void OnShowVideoAdEnd(const std::string& payload);
  void OnRemoteConfigReceived(const std::string& payload);
};

}  // namespace brevo
