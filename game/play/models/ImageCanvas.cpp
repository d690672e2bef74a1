#include "game/play/models/ImageCanvas.hpp"

#include <algorithm>
#include <cmath>

namespace brevo {
namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

glm::vec3 Rgb8(int r, int g, int b) {
  return glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f;
}

ImageCanvas::ImageCanvas(int width, int height, const glm::vec3& color)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color) {}

std::vector<std::uint8_t> ImageCanvas::Pixels() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  for (const glm::vec3& p : pixels_) {
    out.push_back(Byte(p.r));
    out.push_back(Byte(p.g));
    out.push_back(Byte(p.b));
    out.push_back(255);
  }
  return out;
}

glm::vec3 ImageCanvas::Get(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void ImageCanvas::Set(int x, int y, const glm::vec3& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

void ImageCanvas::Blend(int x, int y, const glm::vec3& color, float amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  glm::vec3& p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  p = glm::mix(p, color, std::clamp(amount, 0.0f, 1.0f));
}

void ImageCanvas::FillRect(int x0, int y0, int x1, int y1, const glm::vec3& color) {
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) Set(x, y, color);
  }
}

void ImageCanvas::FillEllipse(const glm::vec2& c, const glm::vec2& r, const glm::vec3& color, float amount) {
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float dx = ((static_cast<float>(x) + 0.5f) / w - c.x) / r.x;
      const float dy = ((static_cast<float>(y) + 0.5f) / h - c.y) / r.y;
      const float d = std::sqrt(dx * dx + dy * dy);
      // One pixel of soft edge keeps the discs from looking jagged when magnified.
      const float edge = 1.0f / (std::min(r.x * w, r.y * h) + 1e-3f);
      const float cover = std::clamp((1.0f - d) / edge + 0.5f, 0.0f, 1.0f);
      if (cover > 0.0f) Blend(x, y, color, cover * amount);
    }
  }
}

float ImageCanvas::Hash(int x, int y, int seed) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

float ImageCanvas::Noise(float x, float y, int seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  const int x0 = wrap(ix), x1 = wrap(ix + 1);
  const float a = Hash(x0, iy, seed), b = Hash(x1, iy, seed), c = Hash(x0, iy + 1, seed), d = Hash(x1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace brevo
