#include "game/bridge/DesktopAdPanel.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

TEST(DesktopAdPanel, CountsDownToTheEnd) {
  DesktopAdPanel panel(DesktopAdPanel::Kind::RewardedVideo, 2.0f);
  EXPECT_EQ(panel.CountdownSeconds(), 2);
  panel.Update(0.5f);
  EXPECT_EQ(panel.CountdownSeconds(), 2);
  panel.Update(0.6f);
  EXPECT_EQ(panel.CountdownSeconds(), 1);
  EXPECT_FALSE(panel.finished());
  panel.Update(1.0f);
  EXPECT_TRUE(panel.finished());
  EXPECT_FALSE(panel.skipped());
  EXPECT_EQ(panel.CountdownSeconds(), 0);
}

TEST(DesktopAdPanel, OnlyAVideoCanBeSkippedAndOnlyWhileRunning) {
  DesktopAdPanel video(DesktopAdPanel::Kind::RewardedVideo, 5.0f);
  video.Skip();
  EXPECT_TRUE(video.finished());
  EXPECT_TRUE(video.skipped());

  DesktopAdPanel interstitial(DesktopAdPanel::Kind::Interstitial, 5.0f);
  EXPECT_FALSE(interstitial.skippable());
  interstitial.Skip();
  EXPECT_FALSE(interstitial.finished());

  DesktopAdPanel watched(DesktopAdPanel::Kind::RewardedVideo, 1.0f);
  watched.Update(1.0f);
  watched.Skip();
  EXPECT_FALSE(watched.skipped());
}

TEST(DesktopAdPanel, NegativeTimesNeitherExtendNorRunIt) {
  DesktopAdPanel panel(DesktopAdPanel::Kind::Interstitial, -3.0f);
  EXPECT_EQ(panel.duration(), 0.0f);
  DesktopAdPanel running(DesktopAdPanel::Kind::Interstitial, 1.0f);
  running.Update(-5.0f);
  EXPECT_EQ(running.secondsLeft(), 1.0f);
}

}  // namespace
}  // namespace brevo::test
