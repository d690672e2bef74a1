#include "engine/platform/Quality.hpp"

#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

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
