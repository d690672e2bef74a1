#include "game/services/ServerCfg.hpp"

#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brevo::test {
namespace {

struct Case {
  const char* text;
  bool readable;
  int longInterval;
  int shortInterval;
  bool union3;
  bool noUnion3;
};

class ServerCfgTest : public EngineTest {};

TEST_F(ServerCfgTest, ReadsTheFieldsItCanUse) {
  const Case cases[] = {
      {R"({"longInterval":60,"shortInterval":20,"union3":true,"noUnion3":true})", true, 60, 20, true, true},
      {R"({"shortInterval":20})", true, 0, 20, false, false},
      {R"({})", true, 0, 0, false, false},
      {R"({"shortInterval":null,"union3":null})", true, 0, 0, false, false},
      {R"({"other":1,"longInterval":3600})", true, 3600, 0, false, false},
      // Below the floor an interval is raised to it; at the floor it is kept.
      {R"({"shortInterval":1,"longInterval":9})", true, ServerCfg::MIN_INTERVAL_SECONDS, ServerCfg::MIN_INTERVAL_SECONDS, false, false},
      {R"({"shortInterval":10})", true, 0, 10, false, false},
      // Values that are not sensible intervals change nothing.
      {R"({"shortInterval":-5,"longInterval":3601})", true, 0, 0, false, false},
      {R"({"shortInterval":99999999999999999999,"longInterval":-99999999999})", true, 0, 0, false, false},
      {R"({"shortInterval":"20","longInterval":20.5,"union3":1,"noUnion3":"true"})", true, 0, 0, false, false},
      // Not a configuration at all.
      {R"({"shortInterval":20)", false, 0, 0, false, false},
      {"", false, 0, 0, false, false},
      {"<html>gateway error</html>", false, 0, 0, false, false},
      {"[20,50]", false, 0, 0, false, false},
      {"20", false, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<ServerCfg> cfg = ServerCfg::Parse(c.text, error);
    ASSERT_EQ(cfg.has_value(), c.readable) << c.text;
    if (!cfg) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(cfg->longInterval, c.longInterval) << c.text;
    EXPECT_EQ(cfg->shortInterval, c.shortInterval) << c.text;
    EXPECT_EQ(cfg->union3, c.union3) << c.text;
    EXPECT_EQ(cfg->noUnion3, c.noUnion3) << c.text;
  }
}

}  // namespace
}  // namespace brevo::test
