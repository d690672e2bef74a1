#pragma once
// A small RGBA image to paint procedural textures on: fills, discs, rings, noise and a blocky font
// for numbers. Plain memory, no engine, so the asset tool can link it alone.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace brevo {

class ImageCanvas {
 public:
  ImageCanvas(int width, int height, const glm::vec3& color = glm::vec3(1.0f));

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of RGBA bytes, top row first.
  std::vector<std::uint8_t> Pixels() const;

  glm::vec3 Get(int x, int y) const;
  void Set(int x, int y, const glm::vec3& color);
  // Mixes the colour in by `amount` (0..1).
  void Blend(int x, int y, const glm::vec3& color, float amount);
  void FillRect(int x0, int y0, int x1, int y1, const glm::vec3& color);
  // An ellipse in fractions of the image (centre, radii); `amount` blends.
  void FillEllipse(const glm::vec2& center, const glm::vec2& radii, const glm::vec3& color, float amount = 1.0f);

  // Smooth noise in [0, 1) over a lattice of unit cells; the same seed gives the same pattern. With a
  // period the pattern repeats every `period` cells in x, so a texture wrapped round a fruit has no seam.
  static float Noise(float x, float y, int seed, int period = 0);
  static float Hash(int x, int y, int seed);

 private:
  int width_;
  int height_;
  std::vector<glm::vec3> pixels_;
};

glm::vec3 Rgb8(int r, int g, int b);

}  // namespace brevo
