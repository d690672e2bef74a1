// `brevo sim` as a designer runs it: the real program, its bot sessions as child processes, and
// the files it writes.
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using brevo::test::TempDir;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Pixels of the PNG close to a colour.
int PixelsNear(const std::string& png, int r, int g, int b, int& width, int& height) {
  int channels = 0;
  unsigned char* px = stbi_load(png.c_str(), &width, &height, &channels, 4);
  if (px == nullptr) return -1;
  int n = 0;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* p = px + static_cast<std::ptrdiff_t>(i) * 4;
    if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) < 40) ++n;
  }
  stbi_image_free(px);
  return n;
}

const std::vector<std::string> SECTIONS = {"## Diamonds earned per level", "## When purchases become affordable",
                                           "## Days to own every skin", "## Win rate per level"};

TEST(SimCommand, BotSessionsWriteTheReportAndItsPlot) {
  TempDir out;
  const auto r = brevo::test::RunProcess({BREVO_EXE, "sim", "--levels", "1-3", "--runs", "2", "--seed", "4", "--out",
                                          out.path().string(), "--", "--server-config-url",
                                          "http://127.0.0.1:9/union_malvict/game.html"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Not a terminal here: a plain line per finished run, no bar.
  EXPECT_NE(r.output.find("(seed 4): 3 levels"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(seed 5): 3 levels"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\r'), std::string::npos) << r.output;

  const std::string report = ReadFile(out.path() / "report.md");
  for (const std::string& section : SECTIONS) EXPECT_NE(report.find(section), std::string::npos) << section;
  EXPECT_NE(report.find("2 of 2 runs are sound"), std::string::npos) << report;
  EXPECT_EQ(report.find("## Failed runs"), std::string::npos) << report;
  EXPECT_NE(report.find("| RewardCount #1 |"), std::string::npos) << report;
  EXPECT_NE(report.find("| random skin unlock #1 | 1500 | 1500 |"), std::string::npos) << report;
  EXPECT_NE(report.find("every skin is owned after"), std::string::npos) << report;
  // A row per level in the table of diamonds and in that of wins, none for a level not played.
  for (const char* row : {"\n| 1 | ", "\n| 2 | ", "\n| 3 | "}) EXPECT_EQ(Count(report, row), 2) << row << report;
  EXPECT_EQ(Count(report, "\n| 4 | "), 0) << report;
  EXPECT_TRUE(std::filesystem::exists(out.path() / "runs" / "seed-4" / "stderr.log"));

  const std::string svg = ReadFile(out.path() / "economy.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(Count(svg, "<svg "), 1);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(Count(svg, "<text "), Count(svg, "</text>"));
  for (const char* title : {"Diamonds earned per level", "Bot's win rate", "random unlock (1500)", ">level<"}) {
    EXPECT_NE(svg.find(title), std::string::npos) << title;
  }
  EXPECT_GE(Count(svg, "<polyline "), 3) << "the mean, the total and the balance at least";
  EXPECT_GE(Count(svg, "<polygon "), 2) << "the spread bands";

  int w = 0, h = 0;
  const std::string png = (out.path() / "economy.png").string();
  const int blue = PixelsNear(png, 40, 110, 200, w, h);
  ASSERT_GE(blue, 0) << "the PNG decodes";
  EXPECT_EQ(w, 1200);
  EXPECT_GT(h, 1000);
  EXPECT_GT(blue, 300) << "the mean curves are drawn";
  EXPECT_GT(PixelsNear(png, 50, 160, 90, w, h), 500) << "the win-rate bars are drawn";
  EXPECT_GT(PixelsNear(png, 30, 30, 36, w, h), 2000) << "the axes and their labels are drawn";
}

TEST(SimCommand, RangeOutsideTheLevelTableIsRefused) {
  TempDir out;
  for (const char* levels : {"1-100000", "0-3", "3-2", "x"}) {
    const auto r = brevo::test::RunProcess({BREVO_EXE, "sim", "--levels", levels, "--runs", "1", "--out",
                                            out.path().string()});
    EXPECT_EQ(r.exitCode, 2) << levels << ": " << r.output;
    EXPECT_NE(r.output.find("--levels"), std::string::npos) << r.output;
  }
  const auto r = brevo::test::RunProcess({BREVO_EXE, "sim", "--levels", "1-100000", "--runs", "1", "--out",
                                          out.path().string()});
  EXPECT_NE(r.output.find("is not in the level table"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(out.path() / "report.md"));
}

// A stand-in game: seed 5 plays soundly, 6 prints a line that is no level line, 7 crashes.
constexpr const char* STAND_IN = R"(#!/bin/sh
seed=""
while [ $# -gt 0 ]; do
  if [ "$1" = "--seed" ]; then seed="$2"; shift; fi
  shift
done
line() {
  echo "{\"level\":$1,\"won\":$3,\"fruit\":1,\"multiplier\":2,\"gold\":0,\"diamonds\":$2,\"simulated_seconds\":10,\"dialogs\":[],\"upgrades\":[]}"
}
case "$seed" in
  5) line 1 100 true; line 2 250 true; line 3 300 false; exit 1 ;;
  6) line 1 100 true; echo "not a level"; line 2 200 true; line 3 300 true ;;
  7) line 1 100 true; kill -SEGV $$ ;;
esac
)";

TEST(SimCommand, AFailedSessionIsReportedWithItsSeedAndTheOthersCount) {
  TempDir dir;
  const std::string game = dir.file("stand-in.sh");
  std::ofstream(game) << STAND_IN;
  ::chmod(game.c_str(), 0755);
  const auto out = dir.path() / "report";
  const auto r = brevo::test::RunProcess({BREVO_EXE, "sim", "--levels", "1-3", "--runs", "3", "--seed", "5", "--exe",
                                          game, "--out", out.string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("(seed 5): 3 levels, 2 won"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(seed 6): FAILED: malformed line (not JSON): not a level"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(seed 7): FAILED: crashed (signal 11"), std::string::npos) << r.output;

  const std::string report = ReadFile(out / "report.md");
  EXPECT_NE(report.find("## Failed runs"), std::string::npos) << report;
  EXPECT_NE(report.find("| 6 | malformed line"), std::string::npos) << report;
  EXPECT_NE(report.find("| 7 | crashed"), std::string::npos) << report;
  EXPECT_NE(report.find("1 of 3 runs are sound"), std::string::npos) << report;
  // Only seed 5 counts: 100, 150 and 50 earned, 300 in total, level 3 lost.
  EXPECT_NE(report.find("| 2 | 150 | 0 | 150 | 150 | 250 | 250 |"), std::string::npos) << report;
  EXPECT_NE(report.find("| 3 | 0 | 1 | 0% |"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(out / "economy.png"));
}

}  // namespace
