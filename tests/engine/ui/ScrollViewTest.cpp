#include "engine/ui/ScrollView.hpp"

#include "engine/ui/Button.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace brevo::test {
namespace {

// A 600-wide view over a content three pages wide (1800), like the skin store's pages.
class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* viewImg = MakeImage("View", {600, 800});
    view = viewImg->gameObject()->AddComponent<engine::ScrollView>();
    content = MakeRect("Content", viewImg->transform(), {1800, 800});
    content->SetPivot({0, 0.5f});
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    view->content = content;
    view->onValueChanged.AddListener([this](glm::vec2 p) { reported.push_back(p.x); });
  }
  engine::ScrollView* view = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<float> reported;
};

TEST_F(ScrollViewTest, NormalizedPositionFollowsADragToTheLeft) {
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
  Drag({600, 640}, {300, 640});  // 300 px left: a quarter of the 1200 px of travel
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_FALSE(view->dragging());
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back(), 0.25f, 1e-4f);
}

TEST_F(ScrollViewTest, AClampedViewStopsAtItsEnds) {
  view->movementType = engine::MovementType::Clamped;
  Drag({300, 640}, {600, 640});  // pulling right at the start goes nowhere
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
  Drag({650, 640}, {70, 640});
  Drag({650, 640}, {70, 640});
  Drag({650, 640}, {70, 640});
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollViewTest, AnElasticViewOvershootsWithResistanceAndSpringsBack) {
  auto& in = engine::Input::Get();
  in.InjectDown(0, {200, 640});
  Frames(1);
  in.InjectMove(0, {500, 640});
  Frames(1);
  const float pulled = view->horizontalNormalizedPosition();
  EXPECT_LT(pulled, 0.0f) << "past the start";
  EXPECT_GT(pulled, -300.0f / 1200.0f) << "but by less than the finger moved";
  in.InjectUp(0, {500, 640});
  RunFor(1.0f);
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollViewTest, SetNormalizedPositionPlacesTheContent) {
  view->SetHorizontalNormalizedPosition(0.5f);
  canvas->Layout();
  // Half of the travel: the content's left edge 600 units left of the view's.
  EXPECT_NEAR(content->ScreenRect().x, 60.0f - 600.0f, 1e-3f);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollViewTest, DraggingOverAButtonScrollsWithoutClicking) {
  int clicks = 0;
  // Anchored from the content's centre (900): the cell spans 100..300 of the content.
  auto* cell = MakeImage("Cell", {200, 200}, {-700, 0}, content->transform());
  cell->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  canvas->Layout();
  const engine::Rect2D r = cell->rectTransform()->ScreenRect();
  const glm::vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  Drag(centre, centre - glm::vec2(150, 0));
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(view->horizontalNormalizedPosition(), 0.1f);
  Tap(centre - glm::vec2(150, 0));  // the cell moved with the content
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewIsClippedForDrawingAndTouches) {
  int clicks = 0;
  // The view spans x 60..660 on the screen; this cell spans 600..800 of the content, so it lies
  // on the screen at 660..860 (partly) but entirely outside the view.
  auto* cell = MakeImage("Beyond", {200, 200}, {-200, 0}, content->transform());
  cell->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  const auto& batches = engine::Renderer::Get().renderer2D().batches();
  ASSERT_FALSE(batches.empty());
  EXPECT_TRUE(batches.back().clipped);
  EXPECT_FLOAT_EQ(batches.back().clip.x, 60.0f);
  EXPECT_FLOAT_EQ(batches.back().clip.w, 600.0f);
  Tap({700, 640});
  EXPECT_EQ(clicks, 0) << "hidden by the view's clip";
  view->SetHorizontalNormalizedPosition(0.25f);  // 300 to the left: the cell is at 360..560
  Tap({460, 640});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace brevo::test
