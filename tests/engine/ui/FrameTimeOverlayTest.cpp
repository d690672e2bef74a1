// The frame-time read-out: what it says of the last second, and that it shows only when asked.
#include "engine/ui/FrameTimeOverlay.hpp"

#include "tests/engine/ui/UiFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

TEST(FrameTimesTest, TheLastSecondsFramesGiveTheAverageTheWorstAndTheRate) {
  engine::FrameTimes t;
  for (int i = 0; i < 120; ++i) t.Add(1.0 / 60.0);
  EXPECT_NEAR(t.averageMillis(), 16.67, 0.01);
  EXPECT_NEAR(t.worstMillis(), 16.67, 0.01);
  EXPECT_NEAR(t.framesPerSecond(), 60.0, 0.5);
  EXPECT_EQ(t.Describe(), "16.7 ms avg · 16.7 ms worst · 60 fps");

  t.Add(0.1);  // a hitch
  EXPECT_NEAR(t.worstMillis(), 100.0, 0.01);
  EXPECT_GT(t.averageMillis(), 17.0);
  for (int i = 0; i < 60; ++i) t.Add(1.0 / 60.0);
  EXPECT_NEAR(t.worstMillis(), 16.67, 0.01) << "the hitch is more than a second ago";

  t.Add(0.0);  // the zero frame after a pause
  EXPECT_NEAR(t.averageMillis(), 16.67, 0.01);
  t.Add(2.5);  // one frame longer than the window is still the last second's frame
  EXPECT_NEAR(t.worstMillis(), 2500.0, 0.01);
  EXPECT_NEAR(t.framesPerSecond(), 0.4, 0.01);
}

class FrameTimeOverlayTest : public UiRenderTest {
 protected:
  // Light pixels in the top-left corner, where the read-out's text goes.
  int LitPixels() {
    int lit = 0;
    for (int y = 8; y < 40; ++y)
      for (int x = 8; x < 200; ++x) lit += Pixel(x, y).r > 120 ? 1 : 0;
    return lit;
  }
};

TEST_F(FrameTimeOverlayTest, ItIsDrawnInTheTopLeftCornerOnlyWhenShown) {
  engine::FrameTimeOverlay& overlay = engine::FrameTimeOverlay::Get();
  Frames(3);
  EXPECT_EQ(LitPixels(), 0);
  overlay.SetVisible(true);
  Frames(3);
  EXPECT_GT(LitPixels(), 50);
  EXPECT_NEAR(overlay.times().framesPerSecond(), 60.0, 1.0);
  overlay.SetVisible(false);
  Frames(1);
  EXPECT_EQ(LitPixels(), 0);
}

}  // namespace
}  // namespace brevo::test
