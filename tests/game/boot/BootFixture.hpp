#pragma once
// A fresh process for boot tests: the one-time flags and the game's names back at their start
// values, a recording SDK in place of the native one and the server configuration at a placeholder
// address, for which no request is sent at all.
#include "engine/platform/Device.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/bridge/RecordingSdk.hpp"
#include "game/frame/AppConstant.hpp"
#include "tests/support/EngineFixture.hpp"

#include <string>

namespace brevo::test {

class BootTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GamePrepare::ResetForTests();
    AppConstant::ResetForTests();
    savedUrl_ = AppConstant::UnionAdsUrl;
    AppConstant::UnionAdsUrl = "https://config.brevo.example/union_malvict/game.html";
    sdk = &RecordingSdk::Install();
  }
  void TearDown() override {
    EngineTest::TearDown();
    GamePrepare::ResetForTests();
    AppConstant::ResetForTests();
    AppConstant::UnionAdsUrl = savedUrl_;
  }

  RecordingSdk* sdk = nullptr;

 private:
  std::string savedUrl_;
};

}  // namespace brevo::test
