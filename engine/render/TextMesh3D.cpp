#include "engine/render/TextMesh3D.hpp"

#include "engine/render/Renderer.hpp"

namespace engine {

TextImage TextMesh3D::Image() const {
  if (text.empty()) return {};
  TextStyle style;
  style.size = fontSize;
  // Colour is applied as a tint when drawn, so a fading label reuses one image.
  style.color = glm::vec4(1.0f);
  style.outline = outline;
  style.outlineColor = outlineColor;
  return FontCache::Get().Render(text, style);
}

glm::vec2 TextMesh3D::WorldSize() const {
  const TextImage img = Image();
  if (img.height <= 0) return glm::vec2(0.0f);
  const float lineHeight = static_cast<float>(FontCache::Get().LineHeight(fontSize));
  const float scale = characterSize / (lineHeight > 0.0f ? lineHeight : static_cast<float>(img.height));
  return {static_cast<float>(img.width) * scale, static_cast<float>(img.height) * scale};
}

void TextMesh3D::OnEnable() { Renderer::Get().Track(this); }
void TextMesh3D::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine
