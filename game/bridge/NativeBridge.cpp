#include "game/bridge/NativeBridge.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/NativeCallBack.hpp"

namespace brevo {

NativeBridge::NativeBridge() { engine::Engine::Get().AddSystem(engine::Stage::Input, this); }

NativeBridge::~NativeBridge() {
  if (engine::Engine* e = engine::Engine::TryGet()) e->RemoveSystem(this);
}

NativeBridge& NativeBridge::Get() { return engine::Engine::Get().Service<NativeBridge>(); }

INativeSdk& NativeBridge::Sdk() {
  if (!sdk_) Install(std::make_unique<DesktopSdk>(DesktopSdkSettings{}));
  return *sdk_;
}

void NativeBridge::Install(std::unique_ptr<INativeSdk> sdk) {
  sdk_ = std::move(sdk);
  if (sdk_) sdk_->Attach(this);
}

void NativeBridge::SetAdCallbacks(INativeAdCallbacks* receiver, std::weak_ptr<const void> life) {
  ads_ = {receiver, std::move(life)};
}

void NativeBridge::SetRemoteConfigCallbacks(INativeRemoteConfigCallbacks* receiver, std::weak_ptr<const void> life) {
  remoteConfig_ = {receiver, std::move(life)};
}

void NativeBridge::Post(NativeMessage message) { pending_.push_back(std::move(message)); }

void NativeBridge::Run(engine::Stage /*stage*/, float /*dt*/) {
  // Swap first: whatever the handlers cause is delivered next frame, not in this loop.
  std::vector<NativeMessage> due;
  due.swap(pending_);
  for (const NativeMessage& m : due) Deliver(m);
  if (sdk_) sdk_->Update(engine::Engine::Get().time().unscaledDeltaTime);
}

void NativeBridge::Deliver(const NativeMessage& message) {
  engine::GameObject* target = engine::GameObject::Find(message.objectName);
  NativeCallBack* receiver = target ? target->GetComponent<NativeCallBack>() : nullptr;
  if (!receiver) {
    engine::Log::Warn("native callback dropped, no receiver object {}: {}", message.objectName, message.method);
    return;
  }
  receiver->HandleMessage(message.method, message.payload);
}

}  // namespace brevo
