#include "engine/ui/Text.hpp"

#include "engine/render/FontCache.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <algorithm>

namespace brevo::test {
namespace {

class TextRenderTest : public UiRenderTest {
 protected:
  void SetUp() override {
    UiRenderTest::SetUp();
    ASSERT_TRUE(engine::FontCache::Get().available());
  }

  engine::Text* Label(const std::string& s, glm::vec2 pos, glm::vec2 size = {600, 120}) {
    auto* go = engine::GameObject::Create("Label", canvas->transform());
    auto* rt = engine::RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* t = go->AddComponent<engine::Text>();
    t->text = s;
    t->fontSize = 64;
    return t;
  }

  // Bright pixels inside a screen rectangle of the last frame, as a bitmap.
  std::vector<bool> Ink(const engine::Rect2D& r) {
    std::vector<bool> ink;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        ink.push_back(engine::Renderer::Get().ReadPixel(x, y).r > 128);
      }
    }
    return ink;
  }
  static long Count(const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); }
};

TEST_F(TextRenderTest, ChineseAndEnglishLabelsDrawTheirGlyphs) {
  auto* zh1 = Label("更多奖励", {0, 300});
  auto* zh2 = Label("更少磨损", {0, 100});
  auto* en = Label("Claim x2", {0, -100});
  Frames(1);
  ASSERT_EQ(engine::Renderer::Get().targetWidth(), W);
  const long inkZh1 = Count(Ink(zh1->rectTransform()->ScreenRect()));
  const long inkEn = Count(Ink(en->rectTransform()->ScreenRect()));
  EXPECT_GT(inkZh1, 200) << "Chinese label is blank";
  EXPECT_GT(inkEn, 150) << "English label is blank";
  // Missing glyphs would all draw the same box; different words must give different shapes.
  EXPECT_NE(Ink(zh1->rectTransform()->ScreenRect()), Ink(zh2->rectTransform()->ScreenRect()));
  // Nothing is drawn outside the labels.
  EXPECT_EQ(Count(Ink({0, 0, W, 40})), 0);
}

TEST_F(TextRenderTest, AlignmentPlacesTheTextInItsRectangle) {
  auto* left = Label("Left", {0, 200});
  left->alignment = engine::TextAnchor::MiddleLeft;
  auto* right = Label("Right", {0, -200});
  right->alignment = engine::TextAnchor::MiddleRight;
  Frames(1);
  const engine::Rect2D l = left->rectTransform()->ScreenRect(), r = right->rectTransform()->ScreenRect();
  const engine::Rect2D lLeftHalf{l.x, l.y, l.w / 2, l.h}, lRightHalf{l.x + l.w / 2, l.y, l.w / 2, l.h};
  const engine::Rect2D rLeftHalf{r.x, r.y, r.w / 2, r.h}, rRightHalf{r.x + r.w / 2, r.y, r.w / 2, r.h};
  EXPECT_GT(Count(Ink(lLeftHalf)), 50);
  EXPECT_EQ(Count(Ink(lRightHalf)), 0);
  EXPECT_EQ(Count(Ink(rLeftHalf)), 0);
  EXPECT_GT(Count(Ink(rRightHalf)), 50);
}

TEST_F(TextRenderTest, LongTextWrapsWithinTheRectangle) {
  auto* t = Label("每一关都会获得更多的钻石奖励", {0, 0}, {300, 400});
  Frames(1);
  ASSERT_GE(t->lines().size(), 2u);
  const engine::Rect2D r = t->rectTransform()->ScreenRect();
  // Nothing spills out at either side of the rectangle.
  EXPECT_EQ(Count(Ink({0, r.y, r.x, r.h})), 0);
  EXPECT_EQ(Count(Ink({r.x + r.w, r.y, W - r.x - r.w, r.h})), 0);
  EXPECT_GT(Count(Ink(r)), 300);
}

TEST_F(TextRenderTest, OutlineAndShadowAddInkAroundTheGlyphs) {
  auto* plain = Label("OK", {0, 200});
  auto* outlined = Label("OK", {0, -200});
  outlined->outline = 6;
  outlined->outlineColor = {1, 1, 1, 1};
  Frames(1);
  const long a = Count(Ink(plain->rectTransform()->ScreenRect()));
  const long b = Count(Ink(outlined->rectTransform()->ScreenRect()));
  EXPECT_GT(b, a + 50);
  outlined->outline = 0;
  outlined->shadow = true;
  outlined->shadowColor = {1, 1, 1, 1};
  outlined->shadowOffset = {8, -8};
  Frames(1);
  EXPECT_GT(Count(Ink(outlined->rectTransform()->ScreenRect())), a + 20);
}

}  // namespace
}  // namespace brevo::test
