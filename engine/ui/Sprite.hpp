#pragma once
// A picture inside a texture: the atlas frame a UI image draws. Sizes are in texture pixels, which
// are also canvas units, so an image at its native size shows the sprite pixel for unit.
#include "engine/render/Renderer2D.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture;

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // Frame in the texture: x, y of the top-left corner, width, height, in pixels.
  Rect2D rect;
  // Nine-slice border: left, top, right, bottom in pixels; all zero when the sprite does not slice.
  glm::vec4 border{0.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  glm::vec2 size() const { return {rect.w, rect.h}; }
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  UvRect Uv() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
