#include "game/boot/LogicMan.hpp"

#include "engine/core/Log.hpp"
#include "tests/game/boot/BootFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using LogicManTest = test::BootTest;

int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) ++n;
  return n;
}

TEST_F(LogicManTest, StartsTheGameOnce) {
  engine::Log::StartCapture();
  LogicMan::Instance()->StartGame();
  LogicMan::Instance()->StartGame();
  const std::string log = engine::Log::StopCapture();
  EXPECT_TRUE(LogicMan::Instance()->started);
  EXPECT_EQ(Occurrences(log, "LogicMan OnGameEnter"), 1) << log;
}

}  // namespace
}  // namespace brevo
