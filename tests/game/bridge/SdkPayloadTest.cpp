/*
 * Checks how SdkPayload turns a JSON text into members that can be read, and what it logs on the
 * way. Parse decides whether the text is an object and warns under the name passed to it;
 * GetString and GetBool then fall back to an empty string or false when a member is absent or
 * mistyped. The log is captured around both steps, since either may write the warning.
 */
#include "game/bridge/SdkPayload.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

struct PayloadCase {
  const char* text;
  bool valid;
  std::string channelName;
  bool isSkipped;
  const char* logged;  // a part of the warning, or nullptr for none
};

TEST(SdkPayload, ReadsMembersAndTurnsAnythingElseIntoEmpty) {
  // The string must outlive cases, which keeps only its pointer. Its channelName stands before the
  // 2000 open brackets, yet the case expects an empty name: a text that nests too deep yields
  // nothing, not the part before the fault.
  const std::string deep = R"({"channelName":"net","pad":)" + std::string(2000, '[') + std::string(2000, ']') + "}";
  const std::vector<PayloadCase> cases = {
      {deep.c_str(), false, "", false, "JSON nested deeper than 64 levels"},
      {R"({"channelName":"net","isSkipped":true})", true, "net", true, nullptr},
      {R"({"isSkipped":false})", true, "", false, nullptr},
      {"{}", true, "", false, nullptr},
      {R"({"channelName":"\u94bb"})", true, "钻", false, nullptr},
      {"", false, "", false, "is not JSON"},
      {"{broken", false, "", false, "is not JSON"},
      {"[1,2]", false, "", false, "is not a JSON object"},
      {"\"text\"", false, "", false, "is not a JSON object"},
      {"null", false, "", false, "is not a JSON object"},
      {R"({"channelName":5,"isSkipped":"true"})", true, "", false, "is not a"},
  };
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Log::StartCapture();
    const SdkPayload payload = SdkPayload::Parse(c.text, "onTest");
    EXPECT_EQ(payload.valid(), c.valid);
    EXPECT_EQ(payload.GetString("channelName"), c.channelName);
    EXPECT_EQ(payload.GetBool("isSkipped"), c.isSkipped);
    if (c.logged) {
      EXPECT_TRUE(engine::Log::Captured(c.logged));
      EXPECT_TRUE(engine::Log::Captured("onTest"));
    } else {
      EXPECT_FALSE(engine::Log::Captured("sdk payload"));
    }
    engine::Log::StopCapture();
  }
}

// A broken payload of a megabyte is logged by its length and a short excerpt, never whole.
TEST(SdkPayload, ABigBrokenPayloadIsLoggedByItsLengthAndAnExcerpt) {
  const std::string bulk(1'000'000, 'x');
  struct BigCase {
    std::string text;
    const char* logged;
    std::size_t size;  // the length logged: the payload's, or the member's
  };
  // The sizes include punctuation: a brace plus 1,000,000 bytes is 1,000,001. The last case
  // expects the length of the array text alone, two brackets and two quotes above the bulk, not
  // that of the whole payload.
  const std::vector<BigCase> cases = {
      {"{" + bulk, "is not JSON", bulk.size() + 1},
      {"\"" + bulk + "\"", "is not a JSON object", bulk.size() + 2},
      {"[\"" + bulk + "\"]", "is not a JSON object", bulk.size() + 4},
      {R"({"channelName":[")" + bulk + R"("]})", "member channelName is not a string", bulk.size() + 4},
  };
  for (const BigCase& c : cases) {
    SCOPED_TRACE(c.logged);
    engine::Log::StartCapture();
    // The last case is a valid object, so its warning comes only when the member is read.
    SdkPayload::Parse(c.text, "onTest").GetString("channelName");
    const std::string log = engine::Log::StopCapture();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log.substr(0, 300);
    EXPECT_NE(log.find(std::to_string(c.size) + " bytes: "), std::string::npos) << log.substr(0, 300);
    EXPECT_LT(log.size(), 1000u) << log.substr(0, 300);
  }
}

}  // namespace
}  // namespace brevo::test
