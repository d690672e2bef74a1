#include "engine/render/Renderer2D.hpp"

#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace brevo::test {
namespace {

// Records, no GL: what the UI submits and how it is batched.
class Renderer2DTest : public ::testing::Test {
 protected:
  void SetUp() override { r2d.Begin(720, 1280); }
  // Bounding box of the submitted vertices and the area of the triangles.
  static float Area(const std::vector<engine::Vertex2D>& v) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
      a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
  }
  engine::Renderer2D r2d;
  engine::Texture texA{1, 1, {255, 0, 0, 255}};
  engine::Texture texB{1, 1, {0, 255, 0, 255}};
};

TEST_F(Renderer2DTest, ConsecutiveQuadsWithOneTextureShareADrawCall) {
  r2d.DrawQuad({0, 0, 10, 10}, &texA);
  r2d.DrawQuad({20, 0, 10, 10}, &texA);
  r2d.DrawQuad({40, 0, 10, 10}, &texB);
  r2d.DrawQuad({60, 0, 10, 10}, &texA);  // after B: order is kept, so a new batch
  r2d.PushClip({0, 0, 100, 100});
  r2d.DrawQuad({80, 0, 10, 10}, &texA);
  r2d.PopClip();
  r2d.End();
  ASSERT_EQ(r2d.batches().size(), 4u);
  EXPECT_EQ(r2d.batches()[0].vertexCount, 12u);
  EXPECT_EQ(r2d.batches()[2].texture, &texA);
  EXPECT_TRUE(r2d.batches()[3].clipped);
  EXPECT_EQ(r2d.quadCount(), 5u);
}

TEST_F(Renderer2DTest, NestedClipsIntersect) {
  r2d.PushClip({0, 0, 100, 100});
  r2d.PushClip({50, 50, 100, 100});
  const engine::Rect2D c = r2d.currentClip();
  EXPECT_EQ(c.x, 50);
  EXPECT_EQ(c.w, 50);
  r2d.PopClip();
  EXPECT_EQ(r2d.currentClip().w, 100);
  r2d.PopClip();
  EXPECT_FALSE(r2d.clipping());
}

TEST_F(Renderer2DTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  engine::Texture tex(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255));
  r2d.DrawNineSlice({100, 100, 300, 80}, &tex, {}, {10, 10, 10, 10});
  ASSERT_EQ(r2d.quadCount(), 9u);
  const auto& v = r2d.vertices();
  // First quad is the top-left corner: 10x10 px showing a quarter of the 40 px texture's width.
  EXPECT_EQ(v[0].position, glm::vec2(100, 100));
  EXPECT_EQ(v[2].position, glm::vec2(110, 110));
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
  EXPECT_NEAR(Area(v), 300.0f * 80.0f, 1.0f);
}

TEST_F(Renderer2DTest, NineSliceShrinksBordersThatDoNotFit) {
  engine::Texture tex(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255));
  r2d.DrawNineSlice({0, 0, 10, 10}, &tex, {}, {10, 10, 10, 10});
  EXPECT_NEAR(Area(r2d.vertices()), 100.0f, 0.01f) << "never drawn beyond its rectangle";
}

struct FillCase {
  engine::FillMethod method;
  engine::FillOrigin origin;
  float amount;
  glm::vec2 inside;   // a point of the 100x100 quad that must be filled
  glm::vec2 outside;  // and one that must not
};

class FillTest : public Renderer2DTest, public ::testing::WithParamInterface<FillCase> {};

bool Covered(const std::vector<engine::Vertex2D>& v, glm::vec2 p) {
  auto sign = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y); };
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const float d1 = sign(p, v[i].position, v[i + 1].position), d2 = sign(p, v[i + 1].position, v[i + 2].position),
                d3 = sign(p, v[i + 2].position, v[i].position);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_P(FillTest, CoversTheFilledPartOnly) {
  const FillCase& c = GetParam();
  r2d.DrawFilled({0, 0, 100, 100}, nullptr, {}, glm::vec4(1.0f), c.method, c.origin, c.amount);
  // Radial fills go by angle; at these amounts the swept area equals the amount too.
  EXPECT_NEAR(Area(r2d.vertices()), 10000.0f * c.amount, 1.0f);
  EXPECT_TRUE(Covered(r2d.vertices(), c.inside));
  EXPECT_FALSE(Covered(r2d.vertices(), c.outside));
}

using FM = engine::FillMethod;
using FO = engine::FillOrigin;
INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{FM::Horizontal, FO::Left, 0.3f, {10, 50}, {50, 50}},
                                           FillCase{FM::Horizontal, FO::Right, 0.3f, {90, 50}, {50, 50}},
                                           FillCase{FM::Vertical, FO::Bottom, 0.25f, {50, 90}, {50, 50}},
                                           FillCase{FM::Vertical, FO::Top, 0.25f, {50, 10}, {50, 50}},
                                           // From the bottom, clockwise on screen: first the bottom-left.
                                           FillCase{FM::Radial360, FO::Bottom, 0.25f, {20, 80}, {80, 80}},
                                           FillCase{FM::Radial360, FO::Top, 0.5f, {80, 50}, {20, 50}},
                                           FillCase{FM::Radial360, FO::Bottom, 0.75f, {80, 20}, {80, 80}},
                                           FillCase{FM::Radial360, FO::Left, 1.0f, {1, 1}, {101, 50}}));

TEST_F(Renderer2DTest, FillCutsTheUvsLikeThePositions) {
  r2d.DrawFilled({0, 0, 100, 100}, &texA, {0.2f, 0.0f, 0.6f, 1.0f}, glm::vec4(1.0f), FM::Horizontal, FO::Left, 0.5f);
  float maxU = 0;
  for (const auto& v : r2d.vertices()) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 0.4f);
}

class Renderer2DDrawTest : public RenderTest {};

// A layer that draws what a test gives it.
class TestLayer : public engine::IRenderLayer {
 public:
  TestLayer(int order, std::function<void(engine::Renderer2D&)> fn) : order_(order), fn_(std::move(fn)) {}
  int RenderOrder() const override { return order_; }
  void Render(engine::Renderer2D& r) override { fn_(r); }

 private:
  int order_;
  std::function<void(engine::Renderer2D&)> fn_;
};

TEST_F(Renderer2DDrawTest, LayersDrawOverTheSceneInOrderWithClipping) {
  MakeCamera({0, 0, 1, 1});
  MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
  TestLayer top(10, [](engine::Renderer2D& r) { r.DrawQuad({0, 0, 40, 40}, nullptr, {}, {1, 1, 1, 1}); });
  TestLayer bottom(0, [](engine::Renderer2D& r) {
    r.DrawQuad({0, 0, 80, 80}, nullptr, {}, {0, 1, 0, 1});
    r.PushClip({100, 0, 20, 20});
    r.DrawQuad({90, 0, 60, 60}, nullptr, {}, {1, 1, 0, 1});
    r.PopClip();
    const glm::vec2 c(90, 160);
    r.DrawQuad({c.x - 10, c.y - 10, 20, 20}, nullptr, {}, {0, 0, 0, 0.5f});
  });
  engine::Renderer& renderer = engine::Renderer::Get();
  renderer.AddLayer(&top);  // added first, but drawn last by its order
  renderer.AddLayer(&bottom);
  Frames(1);
  EXPECT_TRUE(ColorNear(Pixel(5, 5), {255, 255, 255, 255})) << "higher order on top";
  EXPECT_TRUE(ColorNear(Pixel(60, 60), {0, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(Pixel(110, 10), {255, 255, 0, 255})) << "inside the clip";
  EXPECT_TRUE(ColorNear(Pixel(95, 10), {0, 0, 255, 255})) << "left of the clip";
  EXPECT_TRUE(ColorNear(Pixel(110, 30), {0, 0, 255, 255})) << "below the clip";
  EXPECT_TRUE(ColorNear(Pixel(90, 160), {128, 0, 0, 255}, 4)) << "UI blends over the 3D cube";
  // Green, clipped yellow, then the black square (same texture as green but not next to it), then
  // the top layer.
  EXPECT_EQ(renderer.stats().uiDrawCalls, 4);
  renderer.RemoveLayer(&top);
  renderer.RemoveLayer(&bottom);
  EXPECT_TRUE(ColorNear(PixelAfterFrame(5, 5), {0, 0, 255, 255}));
}

TEST_F(Renderer2DDrawTest, TexturedQuadSamplesTheUvRegion) {
  // Left texel red, right texel green; the quad shows only the right half.
  engine::Texture tex(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  tex.SetPointFilter(true);
  TestLayer layer(0, [&](engine::Renderer2D& r) { r.DrawQuad({0, 0, 50, 50}, &tex, {0.5f, 0, 1, 1}); });
  engine::Renderer::Get().AddLayer(&layer);
  EXPECT_TRUE(ColorNear(PixelAfterFrame(10, 10), {0, 255, 0, 255}));
  engine::Renderer::Get().RemoveLayer(&layer);
}

}  // namespace
}  // namespace brevo::test
