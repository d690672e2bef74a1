#pragma once
// A sprite on the canvas: simple (stretched, or fitted when preserveAspect), sliced (nine-slice by
// the sprite's border, corners kept at their size) or filled (only fillAmount of it, cut
// horizontally, vertically or radially, the sprite's UVs cut the same way). Without a sprite it is
// a plain quad of its colour (the overlay uses the "white" sprite for the same effect).
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };

class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetSprite(SpritePtr s) { sprite = std::move(s); }
  void SetFillAmount(float a) { fillAmount = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a; }
  // Sizes the rectangle to the sprite's pixel size (one canvas unit per sprite pixel).
  void SetNativeSize();

  void Draw(Renderer2D& r2d, float groupAlpha) override;

 private:
  // Draws in a frame where the rectangle is `rect` (pixels, y down); borderScale converts sprite
  // pixels into that frame.
  void Submit(Renderer2D& r2d, const Rect2D& rect, const glm::vec4& color, float borderScale) const;
  void DrawTransformed(Renderer2D& r2d, const glm::vec4& color);
};

}  // namespace engine
