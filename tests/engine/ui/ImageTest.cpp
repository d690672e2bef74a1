#include "engine/ui/Image.hpp"

#include "engine/render/Texture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <algorithm>

namespace brevo::test {
namespace {

// Images draw through the recorded 2D pass: these tests read the submitted vertices.
class ImageTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto s = std::make_shared<engine::Sprite>();
    s->name = "bar";
    s->texture = std::make_shared<engine::Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    s->rect = {0, 0, 64, 32};
    s->border = {8, 8, 8, 8};
    sprite = s;
    image = MakeImage("Bar", {400, 100});
    image->sprite = sprite;
  }
  const std::vector<engine::Vertex2D>& Drawn() {
    Frames(1);
    return engine::Renderer::Get().renderer2D().vertices();
  }
  static engine::Rect2D Bounds(const std::vector<engine::Vertex2D>& v) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : v) {
      x0 = std::min(x0, p.position.x);
      y0 = std::min(y0, p.position.y);
      x1 = std::max(x1, p.position.x);
      y1 = std::max(y1, p.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static float Area(const std::vector<engine::Vertex2D>& v) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
      a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
  }
  engine::SpritePtr sprite;
  engine::Image* image = nullptr;
};

struct FillCase {
  const char* what;
  engine::FillMethod method;
  engine::FillOrigin origin;
  float amount;
  engine::Rect2D bounds;  // of the drawn part; the image spans x 160..560, y 590..690
  float area;
};

class ImageFillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

const FillCase FILLS[] = {
    {"left_quarter", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.25f, {160, 590, 100, 100}, 10000},
    {"right_quarter", engine::FillMethod::Horizontal, engine::FillOrigin::Right, 0.25f, {460, 590, 100, 100}, 10000},
    {"bottom_half", engine::FillMethod::Vertical, engine::FillOrigin::Bottom, 0.5f, {160, 640, 400, 50}, 20000},
    {"top_tenth", engine::FillMethod::Vertical, engine::FillOrigin::Top, 0.1f, {160, 590, 400, 10}, 4000},
    {"radial_half", engine::FillMethod::Radial360, engine::FillOrigin::Bottom, 0.5f, {160, 590, 200, 100}, 20000},
    {"full", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 1.0f, {160, 590, 400, 100}, 40000},
};

TEST_P(ImageFillTest, DrawsOnlyTheFilledPart) {
  const FillCase& c = GetParam();
  image->type = engine::ImageType::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->SetFillAmount(c.amount);
  const auto& v = Drawn();
  ASSERT_FALSE(v.empty());
  const engine::Rect2D b = Bounds(v);
  EXPECT_NEAR(b.x, c.bounds.x, 0.5f);
  EXPECT_NEAR(b.y, c.bounds.y, 0.5f);
  EXPECT_NEAR(b.w, c.bounds.w, 0.5f);
  EXPECT_NEAR(b.h, c.bounds.h, 0.5f);
  EXPECT_NEAR(Area(v), c.area, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Fills, ImageFillTest, ::testing::ValuesIn(FILLS),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ImageTest, AnEmptyFillDrawsNothing) {
  image->type = engine::ImageType::Filled;
  image->SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
  EXPECT_NEAR(Area(Drawn()), 0.0f, 0.01f);
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->Size(), glm::vec2(64, 32));
  SetScreen(360, 640);  // half scale: half the pixels
  const engine::Rect2D b = Bounds(Drawn());
  EXPECT_FLOAT_EQ(b.w, 32.0f);
  EXPECT_FLOAT_EQ(b.h, 16.0f);
}

TEST_F(ImageTest, SlicedImagesKeepTheirCornersAtTheCanvasScale) {
  image->type = engine::ImageType::Sliced;
  SetScreen(360, 640);
  const auto& v = Drawn();
  ASSERT_EQ(v.size(), 9u * 6u);
  // The first quad is the top-left corner: 8 sprite pixels are 4 screen pixels at half scale.
  EXPECT_EQ(v[0].position, glm::vec2(80, 295));
  EXPECT_EQ(v[2].position, glm::vec2(84, 299));
}

TEST_F(ImageTest, TintAndCanvasGroupAlphaMultiplyTheColour) {
  image->color = {1, 0.5f, 0, 1};
  image->SetTint({0.5f, 1, 1, 1});
  auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  const auto& v = Drawn();
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v[0].color, glm::vec4(0.5f, 0.5f, 0, 0.5f));
}

TEST_F(ImageTest, ARotatedImageIsDrawnThroughItsCorners) {
  image->transform()->SetLocalEulerAngles({0, 0, 90});
  const engine::Rect2D b = Bounds(Drawn());
  // 400 x 100 turned a quarter: 100 wide, 400 high, about the same centre.
  EXPECT_NEAR(b.w, 100.0f, 0.01f);
  EXPECT_NEAR(b.h, 400.0f, 0.01f);
  EXPECT_NEAR(b.x + b.w / 2, 360.0f, 0.01f);
  EXPECT_NEAR(b.y + b.h / 2, 640.0f, 0.01f);
}

}  // namespace
}  // namespace brevo::test
