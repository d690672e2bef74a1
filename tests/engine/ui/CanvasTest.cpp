#include "engine/ui/Canvas.hpp"

#include "engine/ui/Button.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <algorithm>
#include <string>

namespace brevo::test {
namespace {

struct ScaleCase {
  const char* name;
  int w, h;
  float scale;          // screen pixels per canvas unit: the tighter of w / 720 and h / 1280
  glm::vec2 canvasSize;  // in canvas units
};

// Portrait windows keep the whole reference width and grow taller; landscape ones keep the whole
// reference height and grow wider; the reference always fits.
const ScaleCase SCALES[] = {
    {"Reference", 720, 1280, 1.0f, {720, 1280}},
    {"PhonePortrait", 540, 960, 0.75f, {720, 1280}},
    {"TallPhone", 1080, 2340, 1.5f, {720, 1560}},
    {"Landscape720p", 1280, 720, 0.5625f, {1280.0f / 0.5625f, 1280}},
    {"Landscape900x600", 900, 600, 0.46875f, {900.0f / 0.46875f, 1280}},
    {"Square", 720, 720, 0.5625f, {1280, 1280}},
    {"Smallest", 360, 360, 0.28125f, {1280, 1280}},
    {"FullHd", 1920, 1080, 0.84375f, {1920.0f / 0.84375f, 1280}},
    {"Uhd", 3840, 2160, 1.6875f, {3840.0f / 1.6875f, 1280}},
};

TEST_F(UiTest, TheScaleIsTheTighterOfWidthAndHeightSoTheReferenceAlwaysFits) {
  for (const ScaleCase& c : SCALES) {
    SCOPED_TRACE(c.name);
    SetScreen(c.w, c.h);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.01f);
    EXPECT_GE(canvas->CanvasSize().x, engine::Canvas::REFERENCE_WIDTH - 0.01f);
    EXPECT_GE(canvas->CanvasSize().y, engine::Canvas::REFERENCE_HEIGHT - 0.01f);
  }
}

TEST_F(UiTest, MatchWidthAndShrinkStillFollowTheirOwnRules) {
  SetScreen(1280, 720);
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1280.0f / 720.0f);
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 720.0f / 1280.0f);
  canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1280.0f / 720.0f);
}

// A stretched area held to the reference width: the portrait middle of a wide window. Its corner
// controls stay inside it, in the window, and a tap on one lands on what is drawn.
TEST_F(UiTest, AnAreaHeldToTheReferenceWidthKeepsItsCornersInTheMiddleOfAWideWindow) {
  auto* area = MakeRect("Portrait", canvas->transform(), {0, 0});
  area->SetAnchors({0, 0}, {1, 1});
  area->SetMaxSize({engine::Canvas::REFERENCE_WIDTH, 0});
  auto* corner = MakeRect("Corner", area->transform(), {100, 100});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetAnchoredPosition({-60, -60});
  int clicks = 0;
  corner->gameObject()->AddComponent<engine::Image>();
  corner->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });

  struct Window {
    int w, h;
  };
  for (const Window win : {Window{540, 960}, Window{1280, 720}, Window{720, 720}, Window{1920, 1080}, Window{360, 800}}) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    SetScreen(win.w, win.h);
    canvas->Layout();
    const float s = canvas->scaleFactor();
    const engine::Rect2D a = area->ScreenRect();
    EXPECT_NEAR(a.w, std::min(static_cast<float>(win.w), engine::Canvas::REFERENCE_WIDTH * s), 0.5f);
    EXPECT_NEAR(a.h, static_cast<float>(win.h), 0.5f);
    EXPECT_NEAR(a.x + a.w / 2, win.w / 2.0f, 0.5f) << "in the middle";
    const engine::Rect2D c = corner->ScreenRect();
    EXPECT_NEAR(c.x + c.w, a.x + a.w - 10 * s, 0.5f) << "against the area's right edge, not the window's";
    EXPECT_NEAR(c.y, 10 * s, 0.5f);
    EXPECT_GE(c.x, 0.0f);
    EXPECT_LE(c.x + c.w, static_cast<float>(win.w));
    const int before = clicks;
    Tap({c.x + c.w / 2, c.y + c.h / 2});
    EXPECT_EQ(clicks, before + 1) << "a tap on the drawn button clicks it";
    Tap({c.x - 5 * s, c.y + c.h / 2});
    EXPECT_EQ(clicks, before + 1) << "a tap beside it does not";
  }
}

}  // namespace
}  // namespace brevo::test
