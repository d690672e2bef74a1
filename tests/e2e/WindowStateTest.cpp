// The window's size, place and full-screen state, remembered in settings.json between runs of the
// program (drawn through SDL's offscreen driver, whose one display is the desktop).
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using brevo::test::TempDir;

class WindowStateTest : public ::testing::Test {
 protected:
  // One short run drawing a screenshot; extra arguments after the fixed ones.
  brevo::test::ProcessResult Run(std::vector<std::string> extra) {
    std::vector<std::string> args{BREVO_EXE, "--scene", "DialogSample", "--screenshot", data.file("shot.png"),
                                  "--frames", "3", "--verbose", "--data-dir", data.path().string(),
                                  "--server-config-url", "http://127.0.0.1:9/union_malvict/game.html"};
    args.insert(args.end(), extra.begin(), extra.end());
    return brevo::test::RunProcess(args, {"SDL_VIDEODRIVER=offscreen"});
  }
  nlohmann::json Settings() const {
    std::ifstream in(data.file("settings.json"));
    return nlohmann::json::parse(in, nullptr, false);
  }
  void WriteSettings(const nlohmann::json& j) const { std::ofstream(data.file("settings.json")) << j.dump(2); }
  // The size of the last screenshot: the window's drawable size.
  std::pair<int, int> ShotSize() const {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(data.file("shot.png").c_str(), &w, &h, &n)) return {0, 0};
    return {w, h};
  }

  TempDir data;
};

TEST_F(WindowStateTest, TheSizeAndPlaceOfOneRunAreTheNextRunsAndTheCommandLineWins) {
  auto r = Run({"--width", "800", "--height", "600"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  nlohmann::json s = Settings();
  ASSERT_TRUE(s.is_object() && s.contains("window")) << r.output;
  EXPECT_EQ(s["window"]["width"], 800);
  EXPECT_EQ(s["window"]["height"], 600);
  EXPECT_EQ(s["window"]["fullscreen"], false);
  ASSERT_TRUE(s["window"]["x"].is_number_integer());

  // The player moved and resized the window last time, and keeps a setting of their own.
  s["window"]["width"] = 700;
  s["window"]["height"] = 500;
  s["window"]["x"] = 20;
  s["window"]["y"] = 30;
  s["ads"] = "never";
  WriteSettings(s);
  r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ShotSize(), std::make_pair(700, 500)) << r.output;
  EXPECT_NE(r.output.find("window 700x500 at 20,30"), std::string::npos) << r.output;
  s = Settings();
  EXPECT_EQ(s["window"]["x"], 20);
  EXPECT_EQ(s["window"]["y"], 30);
  EXPECT_EQ(s["ads"], "never") << "the other settings are kept";

  r = Run({"--width", "640", "--height", "480"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480)) << "the command line's size wins";
  EXPECT_EQ(Settings()["window"]["width"], 640);
}

TEST_F(WindowStateTest, AFullScreenRunStartsFullScreenAndKeepsTheWindowedSizeForLater) {
  WriteSettings({{"window", {{"x", 10}, {"y", 10}, {"width", 600}, {"height", 400}, {"fullscreen", true}}}});
  const auto r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(", full screen"), std::string::npos) << r.output;
  const nlohmann::json s = Settings();
  EXPECT_EQ(s["window"]["fullscreen"], true);
  EXPECT_EQ(s["window"]["width"], 600) << "the size to go back to, not the screen's";
  EXPECT_EQ(s["window"]["height"], 400);
}

TEST_F(WindowStateTest, APlaceOffEveryDisplayIsIgnoredAndATooSmallSizeGrowsToTheMinimum) {
  WriteSettings({{"window", {{"x", -50000}, {"y", 90000}, {"width", 200}, {"height", 150}}}});
  const auto r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("off every display"), std::string::npos) << r.output;
  EXPECT_EQ(ShotSize(), std::make_pair(360, 360)) << "never below the smallest window laid out for";
  const nlohmann::json s = Settings();
  EXPECT_NE(s["window"]["x"], -50000) << "the window stayed on the display, and that is saved";
}

TEST_F(WindowStateTest, ADeeplyNestedSettingsFileIsLoggedLeftAsItIsAndTheDefaultsOpen) {
  const std::string text = R"({"window":{"x":10,"y":10,"width":900,"height":700},"pad":)" + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  std::ofstream(data.file("settings.json")) << text;
  const auto r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
  EXPECT_NE(r.output.find("is not valid JSON, ignored"), std::string::npos) << r.output.substr(0, 4000);
  EXPECT_NE(r.output.find("JSON nested deeper than 64 levels"), std::string::npos) << r.output.substr(0, 4000);
  std::ifstream in(data.file("settings.json"));
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, text);
  EXPECT_EQ(ShotSize(), std::make_pair(540, 960));
}

TEST_F(WindowStateTest, ABrokenWindowEntryIsLoggedAndTheDefaultsOpen) {
  WriteSettings({{"window", {{"x", "left"}, {"width", 900}}}});
  const auto r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"window\" needs whole numbers"), std::string::npos) << r.output;
  EXPECT_EQ(ShotSize(), std::make_pair(540, 960));
}

}  // namespace
