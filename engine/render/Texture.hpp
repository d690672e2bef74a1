#pragma once
// An RGBA8 image kept on the CPU and uploaded to the GPU the first time it is drawn (and again after
// a new GL context). Loading needs no window, so headless runs and tests can inspect pixels.
//
// An image loaded by path reads only its file's header at once (its size is known from the start);
// the pixels are decoded the first time something asks for them, pixels() or a draw. A run that
// draws nothing, such as a headless one, never pays for decoding. Pitfall: a file whose header is
// sound but whose data is broken is only found then; it is logged with its path and drawn white.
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
  const std::vector<std::uint8_t>& pixels() const {
    if (!pendingFile_.empty()) Decode();
    return pixels_;
  }
  // False while the pixels of an image loaded by path are still only in its file.
  bool decoded() const { return pendingFile_.empty(); }
  // Replaces the pixels; the GPU copy follows on the next draw.
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

  // Linear filtering by default; point filtering keeps pixel art and tests crisp.
  void SetPointFilter(bool point) { pointFilter_ = point; ++version_; }
  void SetRepeat(bool repeat) { repeat_ = repeat; ++version_; }

  // GL name, uploading first if needed. GL mode only.
  unsigned Bind(int unit) const;

 private:
  struct FromFile {};
  // Of the given size, with the pixels left in `file` until first asked for.
  Texture(FromFile, int width, int height, std::string file);
  void Decode() const;

  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::string pendingFile_;
  bool pointFilter_ = false;
  bool repeat_ = false;
  unsigned version_ = 1;
  mutable unsigned gl_ = 0;
  mutable unsigned uploadedVersion_ = 0;
  mutable unsigned contextGeneration_ = 0;
};

}  // namespace engine
