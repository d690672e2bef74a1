/*
 * Runs the help dialog frame by frame and checks its guide, which swaps arrows, tip text and
 * turning direction every 3 s, the trails drawn by the two blade tips, and the trails' width on
 * notch screens. Help finds the live component through its view, Angle reads the control's
 * direction from its rotation, and TurnOver turns two such readings into a signed turn. The
 * expected angles and phase changes are counted in frames of STEP seconds.
 */
#include "game/ui/HelpComponent.hpp"

#include "engine/platform/Device.hpp"
#include "engine/ui/UiTrailRenderer.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace brevo::test {
namespace {

class HelpTest : public DialogTest {
 protected:
  // At 0.01 s a frame, one phase of 3 s is 300 frames.
  static constexpr float STEP = 0.01f;

  // Null once the view is gone, which the trail test uses to see the dialog closed; the other
  // helpers need it open.
  HelpComponent* Help() const {
    engine::GameObject* view = Named("HelpView");
    return view ? view->GetComponent<HelpComponent>() : nullptr;
  }
  // The control's turn about z, degrees, counter-clockwise positive.
  float Angle() const {
    // Turns the x axis by the control's rotation and takes the angle of the result, which atan2
    // gives between -180 and 180.
    const glm::vec3 x = Help()->ndControl->transform()->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
  }
  // The turn over n frames, folded into (-180, 180].
  float TurnOver(int n) {
    const float before = Angle();
    Frames(n, STEP);
    // Crossing the seam needs the fold: from 170 to -170 the difference is -340, which becomes 20.
    // The turn must stay under half a circle to be told apart, so at 200 degrees a second n has to
    // be below 90 frames.
    float d = Angle() - before;
    while (d > 180.0f) d -= 360.0f;
    while (d <= -180.0f) d += 360.0f;
    return d;
  }
  bool On(const char* name) const { return Named(name) != nullptr && Named(name)->activeSelf(); }
};

TEST_F(HelpTest, TheGuideAlternatesItsArrowsTipAndTurnEveryThreeSeconds) {
  HelpComponent::CreateAndPop();
  Frames(1, STEP);
  ASSERT_NE(Help(), nullptr);
  const std::string left = engine::Localization::Get().Translate("left_help");
  const std::string right = engine::Localization::Get().Translate("right_help");
  // Four phases of 3 s: left, right, left, right.
  for (int phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(phase);
    const bool turnsLeft = phase % 2 == 0;
    // These 10 frames, the 10 in TurnOver and the 280 at the end make 300, so each round starts at
    // the same point of its phase.
    Frames(10, STEP);  // well inside the phase
    EXPECT_EQ(Help()->leftRotation, turnsLeft);
    EXPECT_EQ(TextOf("Tips"), turnsLeft ? left : right);
    EXPECT_EQ(On("LeftDown"), turnsLeft);
    EXPECT_EQ(On("RightUp"), turnsLeft);
    EXPECT_EQ(On("LeftUp"), !turnsLeft);
    EXPECT_EQ(On("RightDown"), !turnsLeft);
    // 200 degrees a second: 20 degrees in 0.1 s, positive under "left_help".
    EXPECT_NEAR(TurnOver(10), turnsLeft ? 20.0f : -20.0f, 0.5f);
    Frames(280, STEP);  // to the start of the next phase
  }
}

TEST_F(HelpTest, TheBladeTipsDrawTheirTrailsOverTheDialog) {
  HelpComponent::CreateAndPop();
  Frames(30, STEP);
  for (const auto& tail : {Help()->redTail, Help()->blueTail}) {
    ASSERT_TRUE(tail.IsAlive());
    EXPECT_GT(tail->points().size(), 3u);
  }
  dialogs()->CloseAll();
  // The view is looked up again only after one more frame.
  Frames(1, STEP);
  EXPECT_EQ(Help(), nullptr);
}

// The trails' width multiplier on a notch screen is divided by how much taller than 16:9 it is.
struct NotchCase {
  const char* name;
  // The SDK's answer to isNotchScreen, 1 for a notch.
  int notch;
  int width;
  int height;
  float multiplier;
};

inline void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.name; }

class HelpNotchTest : public HelpTest, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(HelpNotchTest, TheTrailsAreThinnerOnATallNotchScreen) {
  const NotchCase& c = GetParam();
  sdk->SetInt("isNotchScreen", c.notch);
  // Notch and size are both set before the dialog is created, as its trails get their width from
  // them.
  engine::Device::SetScreenSize(c.width, c.height);
  HelpComponent::CreateAndPop();
  Frames(1, STEP);
  ASSERT_NE(Help(), nullptr);
  EXPECT_NEAR(Help()->redTail->widthMultiplier, c.multiplier, 1e-4f);
  EXPECT_NEAR(Help()->blueTail->widthMultiplier, c.multiplier, 1e-4f);
}

// For the tall screen 16:9 is 1.778 and 1560 / 720 is 2.167, which gives a multiplier of about
// 0.82. The same size without a notch keeps 1, and so does a notch at exactly 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, HelpNotchTest,
                         ::testing::Values(NotchCase{"NoNotch", 0, 720, 1560, 1.0f},
                                           NotchCase{"NotchAt16By9", 1, 720, 1280, 1.0f},
                                           NotchCase{"TallNotch", 1, 720, 1560, (16.0f / 9.0f) / (1560.0f / 720.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevo::test
