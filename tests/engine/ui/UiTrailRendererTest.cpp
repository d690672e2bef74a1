#include "engine/ui/UiTrailRenderer.hpp"

#include "engine/render/Renderer.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brevo::test {
namespace {

class UiTrailRendererTest : public UiTest {
 protected:
  static constexpr float DT = 0.01f;

  void SetUp() override {
    UiTest::SetUp();
    // Drawn after a full-screen image, as a trail inside a dialog is drawn after its panel.
    MakeImage("Panel", {720, 1280});
    tip = MakeRect("Tip", canvas->transform(), {8, 8}, {-200, 0});
    trail = tip->gameObject()->AddComponent<engine::UiTrailRenderer>();
    trail->time = 0.5f;
    trail->width = 20.0f;
    trail->endWidth = 0.0f;
  }
  // Moves the tip along x by `dx` canvas units a frame for n frames.
  void Sweep(int n, float dx) {
    for (int i = 0; i < n; ++i) {
      tip->SetAnchoredPosition(tip->anchoredPosition() + glm::vec2(dx, 0.0f));
      Frames(1, DT);
    }
  }
  // The vertices the trail drew in the last frame: those after the panel's quad.
  std::vector<engine::Vertex2D> TrailVertices() const {
    const auto& all = engine::Renderer::Get().renderer2D().vertices();
    return all.size() > 6 ? std::vector<engine::Vertex2D>(all.begin() + 6, all.end()) : std::vector<engine::Vertex2D>{};
  }

  engine::RectTransform* tip = nullptr;
  engine::UiTrailRenderer* trail = nullptr;
};

TEST_F(UiTrailRendererTest, TheRibbonFollowsThePathOnTheScreenAfterWhatLiesUnderIt) {
  Sweep(20, 10.0f);  // from x = 160 to 360 on the 720-wide screen
  const std::vector<engine::Vertex2D> v = TrailVertices();
  ASSERT_GE(v.size(), 6u);
  ASSERT_EQ(v.size() % 3, 0u);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  // Along the tip's row (screen y 640), from near where it set out to where it is, 20 wide at most.
  EXPECT_NEAR(x1, 360.0f, 1.0f);
  EXPECT_LT(x0, 200.0f);
  EXPECT_NEAR(y0, 630.0f, 1.0f);
  EXPECT_NEAR(y1, 650.0f, 1.0f);
  EXPECT_FALSE(trail->HitTest({300.0f, 640.0f}));
}

TEST_F(UiTrailRendererTest, PointsOlderThanItsTimeDropOffUntilAStillTipDrawsNothing) {
  Sweep(20, 10.0f);
  EXPECT_GT(trail->points().size(), 10u);
  Frames(60, DT);  // 0.6 s without moving
  EXPECT_LE(trail->points().size(), 1u);
  EXPECT_TRUE(TrailVertices().empty());
}

TEST_F(UiTrailRendererTest, TheWidthMultiplierNarrowsTheRibbon) {
  trail->widthMultiplier = 0.5f;
  Sweep(20, 10.0f);
  float y0 = 1e9f, y1 = -1e9f;
  for (const auto& p : TrailVertices()) {
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  EXPECT_NEAR(y1 - y0, 10.0f, 1.0f);
}

}  // namespace
}  // namespace brevo::test
