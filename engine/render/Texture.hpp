#pragma once
// An RGBA8 image kept on the CPU and uploaded to the GPU the first time it is drawn (and again after
// a new GL context). Loading needs no window, so headless runs and tests can inspect pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // Pixels are rows of RGBA bytes, top row first.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A PNG (or any image stb_image reads) by resource path without extension, cached by path.
  // Missing or unreadable: logged with the path, nullptr.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // A file on disk, not cached.
  static std::shared_ptr<Texture> LoadFile(const std::string& file);
  // Opaque white 1x1: what untextured draws sample.
  static const std::shared_ptr<Texture>& White();
  static void ClearCache();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels; the GPU copy follows on the next draw.
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

  // Linear filtering by default; point filtering keeps pixel art and tests crisp.
  void SetPointFilter(bool point) { pointFilter_ = point; ++version_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; ++version_; }

  // GL name, uploading first if needed. GL mode only.
  unsigned Bind(int unit) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  bool pointFilter_ = false;
  bool repeat_ = false;
  unsigned version_ = 1;
  mutable unsigned gl_ = 0;
  mutable unsigned uploadedVersion_ = 0;
  mutable unsigned contextGeneration_ = 0;
};

}  // namespace engine
