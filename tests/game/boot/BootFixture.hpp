#pragma once
// A fresh game for boot tests (the one-time flags and the game's names at their start values, the
// server configuration at its placeholder address, for which no request is sent at all) with a
// recording SDK in place of the native one.
#include "engine/platform/Device.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "tests/support/EngineFixture.hpp"

namespace brevo::test {

class BootTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sdk = &RecordingSdk::Install();
  }

  RecordingSdk* sdk = nullptr;
};

}  // namespace brevo::test
