// The whole program, started as a player would start it.
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using brevo::test::TempDir;

// The program as the tests start it: never reaching outside this machine for the server config.
brevo::test::ProcessResult RunProcess(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  if (args.size() > 1) {
    args.push_back("--server-config-url");
    args.push_back("http://127.0.0.1:9/union_malvict/game.html");
  }
  return brevo::test::RunProcess(args, env);
}

TEST(Boot, HeadlessRunReachesTheGameSceneAndExitsCleanly) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "300", "--seed", "1", "--data-dir",
                             data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t start = r.output.find("scene loaded: StartScene");
  const size_t game = r.output.find("scene loaded: Brevo_GameScene");
  ASSERT_NE(start, std::string::npos) << r.output;
  ASSERT_NE(game, std::string::npos) << r.output;
  EXPECT_LT(start, game) << "the boot scene comes first";
  EXPECT_TRUE(std::filesystem::exists(data.path() / "store.db")) << "the store lives in the data folder";
}

TEST(Boot, WithoutADisplayItSaysSoAndRunsHeadless) {
  TempDir data;
  const auto r = RunProcess({BREVO_EXE, "--frames", "30", "--data-dir", data.path().string()},
                            {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no display found, running headless"), std::string::npos) << r.output;
}

TEST(Boot, HelpListsEveryOption) {
  const auto r = brevo::test::RunProcess({BREVO_EXE, "--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--seed", "--ads", "--ad-seconds",
                          "--server-config-url"}) {
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
  }
}

TEST(Boot, BadOptionIsRefusedWithAMessage) {
  const auto r = RunProcess({BREVO_EXE, "--ads", "sometimes"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--ads"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(Boot, BrokenConfigurationStopsStartUpWithOneClearMessage) {
  TempDir data;
  TempDir assets;
  std::filesystem::copy(BREVO_ASSETS_DIR, assets.path(), std::filesystem::copy_options::recursive);
  {
    std::ofstream broken(assets.path() / "Brevo/Config/WheelConfigs.json", std::ios::trunc);
    broken << "[{\"id\": 1,";
  }
  const auto r = RunProcess({BREVO_EXE, "--headless", "--frames", "120", "--data-dir",
                                          data.path().string(), "--assets-dir", assets.path().string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("WheelConfigs"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("start-up stopped"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("scene loaded: Brevo_GameScene"), std::string::npos) << r.output;
}

}  // namespace
