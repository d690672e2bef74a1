#include "game/services/ShareManager.hpp"

#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace brevo {
namespace {

using ShareManagerTest = test::BridgeTest;

TEST_F(ShareManagerTest, EachOperationIsOneSdkCallWithItsArgumentsInOrder) {
  const std::string body = "line one\nline \"two\", {json-like} & more";
  struct Case {
    std::function<void()> run;
    SdkCall expected;
  } cases[] = {
      {[] { ShareManager::Instance()->Share("shot.png", "look at this"); },
       {SdkCall::Kind::Void, "systemShare", {std::string("shot.png"), std::string("look at this")}}},
      {[&] { ShareManager::Instance()->SendEmail("feedback@brevo.example", "BrevoFeedback", body); },
       {SdkCall::Kind::Void, "sendEmail", {std::string("feedback@brevo.example"), std::string("BrevoFeedback"), body}}},
      {[] { ShareManager::Instance()->OpenMarket("com.kelvaro.brevo"); },
       {SdkCall::Kind::Void, "openApplicationMarket", {std::string("com.kelvaro.brevo")}}},
  };
  for (const Case& c : cases) {
    sdk->ClearCalls();
    c.run();
    EXPECT_EQ(sdk->calls(), std::vector<SdkCall>{c.expected}) << c.expected.method;
  }
}

}  // namespace
}  // namespace brevo
