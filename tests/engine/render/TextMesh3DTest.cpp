#include "engine/render/TextMesh3D.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/RenderFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

int OpaquePixels(const engine::Texture& t) {
  int n = 0;
  for (std::size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 128 ? 1 : 0;
  return n;
}

TEST(FontCacheTest, RendersChineseAndEnglishGlyphs) {
  for (const char* text : {"Level 12", "你好世界", "第3关 级"}) {
    engine::TextStyle style;
    style.size = 32;
    const engine::TextImage img = engine::FontCache::Get().Render(text, style);
    ASSERT_NE(img.texture, nullptr) << text;
    EXPECT_GT(img.width, 40) << text;
    EXPECT_GT(OpaquePixels(*img.texture), 50) << text << ": glyphs, not empty boxes or nothing";
  }
}

TEST(FontCacheTest, SameTextAndStyleComeFromTheCache) {
  engine::TextStyle style;
  style.size = 24;
  const auto a = engine::FontCache::Get().Render("cached", style);
  const auto b = engine::FontCache::Get().Render("cached", style);
  EXPECT_EQ(a.texture, b.texture);
  style.color = {1, 0, 0, 1};
  EXPECT_NE(engine::FontCache::Get().Render("cached", style).texture, a.texture) << "colour is part of the key";
}

TEST(FontCacheTest, OutlineGrowsTheImageAndUsesTheOutlineColour) {
  engine::TextStyle plain;
  plain.size = 32;
  plain.color = {1, 1, 1, 1};
  engine::TextStyle outlined = plain;
  outlined.outline = 3;
  outlined.outlineColor = {1, 0, 0, 1};
  const auto a = engine::FontCache::Get().Render("Go", plain);
  const auto b = engine::FontCache::Get().Render("Go", outlined);
  EXPECT_EQ(b.width, a.width + 6);
  EXPECT_EQ(b.height, a.height + 6);
  int redOnly = 0;
  const auto& px = b.texture->pixels();
  for (std::size_t i = 0; i < px.size(); i += 4) redOnly += (px[i + 3] > 200 && px[i] > 200 && px[i + 1] < 50) ? 1 : 0;
  EXPECT_GT(redOnly, 20);
}

TEST(FontCacheTest, NewlinesAndWrapWidthMakeMoreLines) {
  engine::TextStyle style;
  style.size = 24;
  const int line = engine::FontCache::Get().LineHeight(24);
  EXPECT_NEAR(engine::FontCache::Get().Render("one", style).height, line, 2);
  EXPECT_NEAR(engine::FontCache::Get().Render("one\ntwo", style).height, 2 * line, 4);
  style.wrapWidth = 60;
  const auto wrapped = engine::FontCache::Get().Render("several words that cannot fit", style);
  EXPECT_LE(wrapped.width, 60);
  EXPECT_GE(wrapped.height, 3 * line - 4);
}

TEST(FontCacheTest, EmptyTextGivesNoImage) {
  EXPECT_EQ(engine::FontCache::Get().Render("", engine::TextStyle{}).texture, nullptr);
}

class TextMesh3DTest : public RenderTest {};

TEST_F(TextMesh3DTest, LabelDrawsNonBlankPixelsForChineseAndEnglish) {
  for (const char* text : {"HELLO", "你好"}) {
    SCOPED_TRACE(text);
    MakeCamera({0, 0, 0, 1});
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::TextMesh3D>();
    label->text = text;
    label->characterSize = 2.0f;
    label->color = {1, 1, 1, 1};
    Frames(1);
    int w = 0, h = 0;
    const auto px = engine::Renderer::Get().ReadPixels(w, h);
    int lit = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) lit += px[i] > 128 ? 1 : 0;
    EXPECT_GT(lit, 100);
    // The label is about characterSize tall around the centre, not spread over the screen.
    const glm::vec2 size = label->WorldSize();
    EXPECT_NEAR(size.y, 2.0f, 0.5f);
    EXPECT_TRUE(ColorNear(Pixel(3, 3), {0, 0, 0, 255}));
    engine::DestroyImmediate(go);
    engine::DestroyImmediate(engine::Camera::main()->gameObject());
  }
}

TEST_F(TextMesh3DTest, LabelReadsLeftToRightFromTheCamera) {
  MakeCamera({0, 0, 0, 1});
  auto* go = engine::GameObject::Create("Label");
  auto* label = go->AddComponent<engine::TextMesh3D>();
  // An "L" has more ink on its left and at its bottom: a mirrored or flipped label shows it.
  label->text = "L";
  label->characterSize = 4.0f;
  label->fontSize = 64;
  Frames(1);
  int w = 0, h = 0;
  const auto px = engine::Renderer::Get().ReadPixels(w, h);
  long left = 0, right = 0, top = 0, bottom = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (px[static_cast<std::size_t>((y * w + x) * 4)] < 128) continue;
      (x < w / 2 ? left : right)++;
      (y < h / 2 ? top : bottom)++;
    }
  }
  EXPECT_GT(left, right) << "mirrored text";
  EXPECT_GT(bottom, top) << "upside-down text";
}

}  // namespace
}  // namespace brevo::test
