#include "engine/ui/Canvas.hpp"

#include "engine/ui/SpriteAtlas.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace brevo::test {
namespace {

class CanvasRenderTest : public UiRenderTest {
 protected:
  void TearDown() override {
    engine::SpriteAtlas::ClearCache();
    UiRenderTest::TearDown();
  }
  engine::Image* FullScreen(const char* sprite, glm::vec4 color) {
    auto* go = engine::GameObject::Create("OverLay", canvas->transform());
    auto* rt = engine::RectTransform::Of(go);
    rt->SetSizeDelta({1100, 1865});
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = engine::SpriteAtlas::Find(sprite);
    img->type = engine::ImageType::Sliced;
    img->color = color;
    return img;
  }
};

TEST_F(CanvasRenderTest, TheTintedWhiteOverlayCoversTheScreenInItsColour) {
  auto* img = FullScreen("Brevo/UI:white", {0.30980393f, 0.38431373f, 0.8235294f, 1.0f});
  ASSERT_TRUE(img->sprite);
  Frames(1);
  for (glm::ivec2 p : {glm::ivec2(1, 1), glm::ivec2(W / 2, H / 2), glm::ivec2(W - 2, H - 2)}) {
    const glm::ivec4 c = Pixel(p.x, p.y);
    EXPECT_NEAR(c.r, 79, 3) << p.x << "," << p.y;
    EXPECT_NEAR(c.g, 98, 3);
    EXPECT_NEAR(c.b, 210, 3);
  }
}

TEST_F(CanvasRenderTest, LaterSiblingsDrawOverEarlierOnesAndHiddenOnesNotAtAll) {
  FullScreen("Brevo/UI:white", {1, 0, 0, 1});
  auto* top = FullScreen("Brevo/UI:white", {0, 1, 0, 1});
  Frames(1);
  EXPECT_GT(Pixel(W / 2, H / 2).g, 250);
  EXPECT_LT(Pixel(W / 2, H / 2).r, 5);
  top->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_GT(Pixel(W / 2, H / 2).r, 250);
}

TEST_F(CanvasRenderTest, AnAtlasSpriteShowsItsOwnPixels) {
  // The coin is gold: red and green high, blue low, at its centre.
  auto* go = engine::GameObject::Create("Coin", canvas->transform());
  engine::RectTransform::Of(go);
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = engine::SpriteAtlas::Find("Brevo/UI:icon_coin");
  ASSERT_TRUE(img->sprite);
  img->SetNativeSize();
  Frames(1);
  const glm::ivec4 c = Pixel(W / 2, H / 2 + 4);
  EXPECT_GT(c.r, 200);
  EXPECT_GT(c.g, 120);
  EXPECT_LT(c.b, 120);
  EXPECT_LT(Pixel(W / 2 + 40, H / 2).r, 5) << "outside the 48-pixel coin the screen stays clear";
}

}  // namespace
}  // namespace brevo::test
