// The anti-aliasing the program draws the game with: the driver's tier by default, the player's
// --msaa when given. Drawn through SDL's offscreen driver, whose GL is the machine's own.
#include "engine/platform/Quality.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;

struct MsaaCase {
  const char* name;
  std::vector<std::string> extra;
  int samples;  // -1: the driver's tier
};

void PrintTo(const MsaaCase& c, std::ostream* os) { *os << c.name; }

class RenderQualityTest : public ::testing::TestWithParam<MsaaCase> {};

// Through the start scenes into the game scene, where the loading scene has set the device's
// quality level: that must not bring the level's anti-aliasing back on a software rasteriser.
TEST_P(RenderQualityTest, TheGameSceneIsDrawnWithTheTiersOrThePlayersAntiAliasing) {
  const MsaaCase& c = GetParam();
  TempDir data;
  std::vector<std::string> args{BREVO_EXE, "--screenshot", data.file("shot.png"), "--frames", "240", "--verbose",
                                "--render-timing", "--data-dir", data.path().string(), "--server-config-url",
                                "http://127.0.0.1:9/union_malvict/game.html"};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const auto r = brevo::test::RunProcess(args, {"SDL_VIDEODRIVER=offscreen", "DISPLAY=:0"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_NE(r.output.find("scene loaded: Brevo_GameScene"), std::string::npos) << r.output;
  std::smatch driver;
  ASSERT_TRUE(std::regex_search(r.output, driver, std::regex(R"(OpenGL .+? on (.+) \(\w+ video driver\))")))
      << r.output;
  const bool software = engine::IsSoftwareRasterizer(driver[1].str());
  const int want = c.samples >= 0 ? c.samples : software ? engine::Quality::SOFTWARE_ANTI_ALIASING : 4;
  std::smatch last;
  ASSERT_TRUE(std::regex_search(r.output, last, std::regex(R"(last frame: .*, (\d+)x MSAA)"))) << r.output;
  EXPECT_EQ(std::stoi(last[1].str()), want) << driver[1].str();
  // Said once, at the start.
  const std::string said = "drawing with " + driver[1].str();
  const std::size_t at = r.output.find(said);
  EXPECT_NE(at, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(said, at + 1), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("the player's choice", at) != std::string::npos, c.samples >= 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Msaa, RenderQualityTest,
                         ::testing::Values(MsaaCase{"Default", {}, -1}, MsaaCase{"Off", {"--msaa", "0"}, 0},
                                           MsaaCase{"Two", {"--msaa", "2"}, 2}, MsaaCase{"Four", {"--msaa", "4"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderQualityOptionTest, AnUnsupportedSampleCountIsRefusedWithAMessage) {
  const auto r = brevo::test::RunProcess({BREVO_EXE, "--msaa", "3"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--msaa"), std::string::npos) << r.output;
}

}  // namespace
