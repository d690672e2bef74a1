#pragma once
// Skin and flesh images of the fruit kinds. The skin wraps once around the fruit (u around, v from
// top to bottom over the top FruitMesh::BODY_V of the image, the rest plain white for stems and
// leaves). The flesh fills the cut face: the slicer maps the whole image onto the face's extent, so
// the rind runs round the image's border and the core sits in its middle.
#include "game/play/models/ImageCanvas.hpp"

namespace brevo {

class FruitTextures {
 public:
  static constexpr int SKIN_WIDTH = 128;
  static constexpr int SKIN_HEIGHT = 64;
  static constexpr int FLESH_SIZE = 128;

  static ImageCanvas Skin(int kind);
  static ImageCanvas Flesh(int kind);
  // The colour a kind's flesh reads as, for tinting what is not textured.
  static glm::vec3 FleshColor(int kind);
};

}  // namespace brevo
