#include "engine/ui/Text.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/ui/RectTransform.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/TextLayout.hpp"

namespace engine {

namespace {

constexpr const char* LANGUAGE_LISTENER = "engine::Text";

// Inactive texts too: a face that shows later (a switch's "off") must not come up in the old language.
void TranslateAllTexts() {
  for (Text* t : FindObjectsOfType<Text>(true)) t->ApplyTerm();
}

}  // namespace

void Text::SetTerm(std::string term, std::vector<std::string> args) {
  term_ = std::move(term);
  termArgs_ = std::move(args);
  Localization& loc = Localization::Get();
  // Nothing to hold on to: the listener searches the engine's live texts when it runs.
  if (!loc.HasLanguageListener(LANGUAGE_LISTENER)) loc.SetLanguageListener(LANGUAGE_LISTENER, TranslateAllTexts);
  termText_ = termArgs_.empty() ? loc.Translate(term_) : loc.Format(term_, termArgs_);
  text = termText_;
}

void Text::ApplyTerm() {
  if (term_.empty()) return;
  if (text != termText_) {
    term_.clear();
    return;
  }
  Localization& loc = Localization::Get();
  termText_ = termArgs_.empty() ? loc.Translate(term_) : loc.Format(term_, termArgs_);
  text = termText_;
}

float Text::PixelScale() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return 1.0f;
  const auto c = rt->WorldCorners();
  const LocalRect r = rt->rect();
  const float h = glm::length(glm::vec2(c[1] - c[0]));
  return r.h > 0 ? h / r.h : glm::length(glm::vec2(transform()->lossyScale()));
}

void Text::Relayout(int pixelSize, float widthPx) {
  const std::string key = fmt::format("{}|{}|{}|{}|{}", text, pixelSize, wrap ? widthPx : -1.0f, bold, outline);
  if (key == layoutKey_) return;
  layoutKey_ = key;
  FontCache& fonts = FontCache::Get();
  auto measure = [&](const std::string& s) { return static_cast<float>(fonts.Measure(s, pixelSize, bold).x); };
  lines_ = TextLayout::BreakLines(text, wrap ? widthPx : 0.0f, measure);
}

glm::vec2 Text::PreferredSize() {
  const float k = PixelScale();
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * k)));
  const RectTransform* rt = rectTransform();
  Relayout(px, rt ? rt->ScreenRect().w : 0.0f);
  float w = 0;
  FontCache& fonts = FontCache::Get();
  for (const auto& l : lines_) w = std::max(w, static_cast<float>(fonts.Measure(l, px, bold).x));
  const float h = static_cast<float>(fonts.LineHeight(px)) * lineSpacing * static_cast<float>(lines_.size());
  return k > 0 ? glm::vec2(w, h) / k : glm::vec2(0.0f);
}

void Text::Draw(Renderer2D& r2d, float groupAlpha) {
  const RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  const glm::vec4 c = DrawColor(groupAlpha);
  if (c.a <= 0.0f) return;
  const float k = PixelScale();
  const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * k));
  if (px <= 0) return;
  const Rect2D box = rt->ScreenRect();
  Relayout(px, box.w);

  FontCache& fonts = FontCache::Get();
  TextStyle style;
  style.size = px;
  style.bold = bold;
  style.outline = outline > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(outline) * k))) : 0;
  // Plain text is rasterised white and tinted by the quad, so a colour or fade tween reuses the
  // cached texture; outlined text needs its two real colours baked in.
  glm::vec4 quadColor = c;
  if (style.outline > 0) {
    style.color = glm::vec4(glm::vec3(c), 1.0f);
    style.outlineColor = glm::vec4(glm::vec3(outlineColor), 1.0f);
    quadColor = glm::vec4(1, 1, 1, c.a);
  }
  const float lineH = static_cast<float>(fonts.LineHeight(px)) * lineSpacing;
  const float totalH = lineH * static_cast<float>(lines_.size());
  const int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
  float y = box.y;
  if (row == 1) y = box.y + (box.h - totalH) * 0.5f;
  if (row == 2) y = box.y + box.h - totalH;
  const glm::vec2 shadowPx(shadowOffset.x * k, -shadowOffset.y * k);
  for (const std::string& line : lines_) {
    const TextImage img = fonts.Render(line, style);
    if (img.texture) {
      const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
      float x = box.x;
      if (col == 1) x = box.x + (box.w - w) * 0.5f;
      if (col == 2) x = box.x + box.w - w;
      const float ly = y + (lineH - h) * 0.5f;
      if (shadow) {
        glm::vec4 sc = shadowColor;
        sc.a *= c.a;
        r2d.DrawQuad({x + shadowPx.x, ly + shadowPx.y, w, h}, img.texture.get(), {}, sc);
      }
      r2d.DrawQuad({x, ly, w, h}, img.texture.get(), {}, quadColor);
    }
    y += lineH;
  }
}

}  // namespace engine
