#pragma once
// A fresh engine with the recording SDK installed, the "NativeCallBack" receiver in the scene, a
// fixed clock, log capture and the game constants at their start values, all undone afterwards.
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "game/bridge/INativeSdk.hpp"
#include "game/bridge/NativeCallBack.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/services/IAdListener.hpp"
#include "tests/support/EngineFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace brevo {

// Readable failure messages for recorded calls.
inline void PrintTo(const SdkCall& call, std::ostream* os) {
  const char* kinds[] = {"Call", "CallInt", "CallStr"};
  *os << kinds[static_cast<int>(call.kind)] << " " << call.method << DescribeSdkArgs(call.args);
}

}  // namespace brevo

namespace brevo::test {

// 2026-03-01 12:00:00 local time.
inline const std::int64_t START_MILLIS = engine::Clock::LocalMillisOf(2026, 3, 1, 12);

class BridgeTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Clock::Fix(START_MILLIS);
    sdk = &RecordingSdk::Install();
    receiver = engine::GameObject::Create(NATIVE_CALLBACK_OBJECT);
    receiver->AddComponent<NativeCallBack>();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Clock::Reset();
    EngineTest::TearDown();
  }

  // The "trackEvent" calls sent so far as "name json".
  std::vector<std::string> TrackedEvents() const {
    std::vector<std::string> out;
    for (const SdkCall& c : sdk->CallsTo("trackEvent")) {
      std::string name, json;
      SdkArgString(c.args, 0, name);
      SdkArgString(c.args, 1, json);
      out.push_back(name + " " + json);
    }
    return out;
  }

  RecordingSdk* sdk = nullptr;
  engine::GameObject* receiver = nullptr;
};

// Writes down every listener call in order, with the frame it arrived in.
class RecordingAdListener : public IAdListener {
 public:
  void OnRewardedVideoFinished(bool rewarded) override { Note(rewarded ? "finished:rewarded" : "finished:not"); }
  void OnInterstitialAdEnd(const std::string& channelName) override { Note("interstitialEnd:" + channelName); }
  void OnShowVideoAdBegin() override { Note("begin"); }
  void OnShowVideoAdEnd() override { Note("end"); }

  void Note(const std::string& what) {
    events.push_back(what);
    frames.push_back(engine::Time::frameCount());
  }

  std::vector<std::string> events;
  std::vector<std::int64_t> frames;
};

}  // namespace brevo::test
