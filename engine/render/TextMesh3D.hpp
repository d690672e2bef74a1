#pragma once
// A text label placed in the world (the floating "+1" and level texts). The text is rasterised by
// FontCache and drawn as a quad in the object's XY plane, readable from a camera looking along +Z;
// characterSize is the world height of one line. The anchor is the quad's centre.
#include "engine/core/Component.hpp"
#include "engine/render/FontCache.hpp"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class TextMesh3D : public Component {
 public:
  std::string text;
  int fontSize = 64;  // raster pixel height; larger is sharper, not bigger
  float characterSize = 0.5f;
  glm::vec4 color{1.0f};
  int outline = 0;
  glm::vec4 outlineColor{0, 0, 0, 1};
  // Turns the label towards the camera each frame instead of keeping the object's rotation.
  bool billboard = false;

  // The rendered image for the current text and style (cached by FontCache).
  TextImage Image() const;
  // World size of the label's quad (0 when the text is empty).
  glm::vec2 WorldSize() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
