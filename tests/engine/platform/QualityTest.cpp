#include "engine/platform/Quality.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using brevo::test::EngineTest;
using engine::Quality;
using engine::QualitySettings;
using engine::ShadowQuality;

using QualityTest = EngineTest;

TEST(QualityForMemoryTest, BootRuleAtTheBoundaries) {
  const struct {
    int memoryMB;
    int level;
  } cases[] = {{0, 0}, {1024, 0}, {2047, 0}, {2048, 0}, {2049, 3}, {3000, 3},
               {3096, 3}, {3097, 5}, {4096, 5}, {16384, 5}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(engine::QualityForMemory(c.memoryMB), c.level) << c.memoryMB;
}

TEST(QualityEngineTest, EachEngineStartsAtTheHighestLevel) {
  {
    engine::Engine first;
    EXPECT_EQ(Quality::Get().qualityLevel(), Quality::DEFAULT_LEVEL);
    EXPECT_EQ(Quality::Get().qualityLevel(), 5);
    EXPECT_EQ(Quality::Get().antiAliasing(), 4);
    Quality::Get().SetQualityLevel(0, true);
  }
  engine::Engine second;
  EXPECT_EQ(Quality::Get().qualityLevel(), 5);
  EXPECT_EQ(Quality::Get().antiAliasing(), 4);
}

TEST_F(QualityTest, SettingsOfTheDefinedLevels) {
  const QualitySettings low = Quality::SettingsFor(0);
  EXPECT_EQ(low.shadows, ShadowQuality::Blob);
  EXPECT_FALSE(low.blobShadowsOnProps);
  EXPECT_EQ(low.antiAliasing, 0);
  EXPECT_FLOAT_EQ(low.renderScale, 0.75f);
  EXPECT_FALSE(low.continuousParticles);
  EXPECT_GT(low.maxBurstParticles, 0);

  const QualitySettings mid = Quality::SettingsFor(3);
  EXPECT_EQ(mid.shadows, ShadowQuality::Blob);
  EXPECT_TRUE(mid.blobShadowsOnProps);
  EXPECT_EQ(mid.antiAliasing, 2);
  EXPECT_TRUE(mid.continuousParticles);
  EXPECT_EQ(mid.maxBurstParticles, -1);

  const QualitySettings high = Quality::SettingsFor(5);
  EXPECT_EQ(high.shadows, ShadowQuality::Soft);
  EXPECT_GT(high.shadowMapSize, 0);
  EXPECT_EQ(high.antiAliasing, 4);
  EXPECT_FLOAT_EQ(high.renderScale, 1.0f);

  // Each step up costs at least as much as the one below.
  EXPECT_LT(low.renderScale, mid.renderScale);
  EXPECT_LT(mid.renderScale, high.renderScale);
}

TEST_F(QualityTest, SetQualityLevelAppliesTheLevelsSettingsAndAntiAliasing) {
  Quality& q = Quality::Get();
  for (int level : {0, 3, 5}) {
    q.SetQualityLevel(level, true);
    EXPECT_EQ(q.qualityLevel(), level);
    EXPECT_EQ(q.settings().level, level);
    EXPECT_EQ(q.antiAliasing(), Quality::SettingsFor(level).antiAliasing) << level;
    EXPECT_FLOAT_EQ(q.settings().renderScale, Quality::SettingsFor(level).renderScale);
  }
}

TEST_F(QualityTest, WithoutExpensiveChangesTheAntiAliasingStays) {
  Quality& q = Quality::Get();
  const unsigned before = q.revision();
  q.SetQualityLevel(0, false);
  EXPECT_EQ(q.qualityLevel(), 0);
  EXPECT_EQ(q.antiAliasing(), 4);
  EXPECT_GT(q.revision(), before);
}

TEST_F(QualityTest, UndefinedLevelsClampToTheNearestWithAWarning) {
  const struct {
    int asked;
    int used;
  } cases[] = {{-3, 0}, {1, 0}, {2, 3}, {4, 3}, {6, 5}, {99, 5}};
  for (const auto& c : cases) {
    engine::Log::StartCapture();
    Quality::Get().SetQualityLevel(c.asked, true);
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(Quality::Get().qualityLevel(), c.used) << c.asked;
    EXPECT_NE(log.find("warning: quality level " + std::to_string(c.asked)), std::string::npos) << log;
  }
  engine::Log::StartCapture();
  Quality::Get().SetQualityLevel(3, true);
  EXPECT_EQ(engine::Log::StopCapture(), "");
}

TEST_F(QualityTest, AntiAliasingRoundsDownToSupportedSampleCounts) {
  const struct {
    int asked;
    int used;
    bool warns;
  } cases[] = {{0, 0, false}, {1, 0, false}, {2, 2, false}, {3, 2, true},
               {4, 4, false}, {8, 8, false}, {16, 8, true}, {-2, 0, true}};
  for (const auto& c : cases) {
    engine::Log::StartCapture();
    Quality::Get().SetAntiAliasing(c.asked);
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(Quality::Get().antiAliasing(), c.used) << c.asked;
    EXPECT_EQ(!log.empty(), c.warns) << c.asked << ": " << log;
  }
}

}  // namespace

namespace {

TEST(SoftwareRasterizerTest, RecognisesCpuRasterisersByTheirRendererString) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE", true},
      {"softpipe", true},
      {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      // Hardware drivers built with LLVM name it too; that alone is no software rasteriser.
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

// What is drawn with, from the level's (or the game's) request, the driver's limit and the player's
// choice: the player's choice wins, else the request capped by the limit.
TEST_F(QualityTest, AntiAliasingInUseWeighsTheRequestTheDriverLimitAndThePlayersChoice) {
  const struct {
    int level;
    int asked;  // -1: the level's own
    std::optional<int> limit;
    std::optional<int> player;
    int used;
  } cases[] = {
      {5, -1, std::nullopt, std::nullopt, 4}, {5, -1, 0, std::nullopt, 0}, {5, -1, 2, std::nullopt, 2},
      {3, -1, 0, std::nullopt, 0},            {3, -1, 4, std::nullopt, 2}, {0, -1, 2, std::nullopt, 0},
      {5, 8, 2, std::nullopt, 2},             {5, 0, 2, std::nullopt, 0},  {5, -1, 0, 4, 4},
      {5, -1, 0, 2, 2},                       {5, -1, std::nullopt, 0, 0}, {0, -1, 0, 8, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " asked " << c.asked << " limit "
                                    << c.limit.value_or(-1) << " player " << c.player.value_or(-1));
    Quality q;
    q.SetPlayerAntiAliasing(c.player);
    q.SetDriverAntiAliasingLimit(c.limit);
    // The game switches levels and asks for anti-aliasing after the driver and the player are known.
    q.SetQualityLevel(c.level, true);
    if (c.asked >= 0) q.SetAntiAliasing(c.asked);
    EXPECT_EQ(q.antiAliasing(), c.used);
    q.SetPlayerAntiAliasing(std::nullopt);
    const int requested = c.asked >= 0 ? c.asked : Quality::SettingsFor(c.level).antiAliasing;
    EXPECT_EQ(q.antiAliasing(), c.limit ? std::min(requested, *c.limit) : requested) << "without the player's choice";
  }
}

TEST_F(QualityTest, APlayersChoiceIsRoundedToASupportedSampleCountWithAWarning) {
  Quality q;
  engine::Log::StartCapture();
  q.SetPlayerAntiAliasing(3);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(q.antiAliasing(), 2);
  EXPECT_NE(log.find("anti-aliasing 3 is not supported; using 2"), std::string::npos) << log;
}

}  // namespace
