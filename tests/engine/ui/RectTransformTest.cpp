#include "engine/ui/RectTransform.hpp"

#include "tests/engine/ui/UiFixture.hpp"

namespace brevo::test {
namespace {

struct LayoutCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  // Expected screen rectangle (pixels, origin top-left) on a 720 x 1280 and a 360 x 800 screen.
  engine::Rect2D onReference, onSmall;
};

class RectTransformLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The small screen is half as wide (scale 0.5) and relatively taller: 1600 canvas units high.
const LayoutCase LAYOUTS[] = {
    {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0},
     {260, 590, 200, 100}, {130, 375, 100, 50}},
    {"offset from centre, y up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 200},
     {360, 390, 200, 100}, {180, 275, 100, 50}},
    {"full stretch with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0},
     {20, 20, 680, 1240}, {10, 10, 340, 780}},
    {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 120}, {0, 0},
     {0, 0, 720, 120}, {0, 0, 360, 60}},
    {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
     {10, 1210, 100, 50}, {5, 765, 50, 25}},
    {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {80, 80}, {-10, 0},
     {630, 600, 80, 80}, {315, 380, 40, 40}},
};

void ExpectRect(const engine::Rect2D& got, const engine::Rect2D& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.w, want.w, 0.01f);
  EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_P(RectTransformLayoutTest, FollowsTheCanvasAtTwoScreenSizes) {
  const LayoutCase& c = GetParam();
  auto* rt = MakeRect("Box", canvas->transform(), {0, 0});
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetSizeDelta(c.sizeDelta);
  rt->SetAnchoredPosition(c.anchoredPosition);
  canvas->Layout();
  ExpectRect(rt->ScreenRect(), c.onReference);

  SetScreen(360, 800);
  canvas->Layout();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(rt->ScreenRect(), c.onSmall);
  EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << "a resize keeps the anchored position";
  EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectTransformLayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndMoveWithIt) {
  auto* panel = MakeRect("Panel", canvas->transform(), {400, 400}, {0, 100});
  auto* corner = MakeRect("Corner", panel->transform(), {50, 50});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetAnchoredPosition({0, 0});
  canvas->Layout();
  // Panel spans x 160..560 and y (top-left origin) 340..740; the corner sits in its top right.
  ExpectRect(corner->ScreenRect(), {510, 340, 50, 50});

  panel->SetAnchoredPosition({-100, 100});
  canvas->Layout();
  ExpectRect(corner->ScreenRect(), {410, 340, 50, 50});

  // The dialog bounce scales the panel about its pivot; children scale with it.
  panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(corner->ScreenRect(), {335, 440, 25, 25});
}

TEST_F(UiTest, ChangingAnchorsKeepsTheAnchoredPosition) {
  auto* rt = MakeRect("Box", canvas->transform(), {100, 100}, {30, 40});
  rt->SetAnchors({0, 0}, {0, 0});
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(30, 40));
  ExpectRect(rt->ScreenRect(), {-20, 1280 - 90, 100, 100});
}

TEST_F(UiTest, SiblingOrderIsTheTransformsChildOrder) {
  auto* a = MakeImage("A", {100, 100});
  auto* b = MakeImage("B", {100, 100});
  a->color = {1, 0, 0, 1};
  b->color = {0, 0, 1, 1};
  a->transform()->SetAsLastSibling();
  Frames(1);
  const auto& v = engine::Renderer::Get().renderer2D().vertices();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].color, b->color) << "B is drawn first, under A";
  EXPECT_EQ(v[6].color, a->color);
}

TEST_F(UiTest, ScreenAndCanvasUnitsConvertBothWays) {
  SetScreen(1080, 2340);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  EXPECT_EQ(canvas->CanvasSize(), glm::vec2(720, 1560));
  const glm::vec2 c = canvas->ScreenToCanvas({540, 2340});
  EXPECT_EQ(c, glm::vec2(360, 0));
  EXPECT_EQ(canvas->CanvasToScreen(c), glm::vec2(540, 2340));
}

}  // namespace
}  // namespace brevo::test
