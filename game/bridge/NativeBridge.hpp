#pragma once
// The engine's link to the native SDK: owns the active SDK and the queue of its callbacks, and
// every frame (input stage) delivers what was queued before the frame began to the scene object
// "NativeCallBack". Callbacks therefore never run inside the SDK call that caused them, and one
// sent while delivering waits for the next frame. Belongs to the engine, so every fresh engine
// (each test) starts with the default SDK and an empty queue.
#include "engine/core/Engine.hpp"
#include "game/bridge/INativeAdCallbacks.hpp"
#include "game/bridge/INativeRemoteConfigCallbacks.hpp"
#include "game/bridge/INativeSdk.hpp"

#include <memory>
#include <vector>

namespace brevo {

class NativeBridge : public engine::EngineService, public engine::FrameSystem, public INativeMessageSink {
 public:
  NativeBridge();
  ~NativeBridge() override;

  static NativeBridge& Get();

  // The active SDK; a DesktopSdk with default settings until another one is installed.
  INativeSdk& Sdk();
  // Replaces the active SDK (the app's configured DesktopSdk, a test's RecordingSdk). Callbacks
  // already queued stay queued.
  void Install(std::unique_ptr<INativeSdk> sdk);

  void Post(NativeMessage message) override;
  std::size_t PendingCount() const { return pending_.size(); }

  void Run(engine::Stage stage, float dt) override;

  // Whether a NativeCallBack has already claimed the receiver role in this process.
  bool callbackInited = false;

  // Who NativeCallBack passes the advert and remote-configuration callbacks to. Each manager
  // registers itself when it starts, with its life token: once its object is freed it is no
  // longer answered, so a late callback cannot reach a dead manager.
  void SetAdCallbacks(INativeAdCallbacks* receiver, std::weak_ptr<const void> life);
  void SetRemoteConfigCallbacks(INativeRemoteConfigCallbacks* receiver, std::weak_ptr<const void> life);
  INativeAdCallbacks* AdCallbacks() const { return ads_.Get(); }
  INativeRemoteConfigCallbacks* RemoteConfigCallbacks() const { return remoteConfig_.Get(); }

 private:
  template <class I>
  struct Receiver {
    I* target = nullptr;
    std::weak_ptr<const void> life;
    I* Get() const { return target != nullptr && !life.expired() ? target : nullptr; }
  };

  void Deliver(const NativeMessage& message);

  std::unique_ptr<INativeSdk> sdk_;
  std::vector<NativeMessage> pending_;
  Receiver<INativeAdCallbacks> ads_;
  Receiver<INativeRemoteConfigCallbacks> remoteConfig_;
};

}  // namespace brevo
