#include "engine/render/Texture.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Window.hpp"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, std::weak_ptr<Texture>>& Cache() {
  static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
  return cache;
}

constexpr const char* IMAGE_EXTENSIONS[] = {".png", ".jpg", "", nullptr};

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  if (pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Log::Error("texture of {}x{} given {} bytes; using a 1x1 white image", width_, height_, pixels_.size());
    width_ = height_ = 1;
    pixels_ = {255, 255, 255, 255};
  }
}

Texture::Texture(FromFile, int width, int height, std::string file)
    : width_(width), height_(height), pendingFile_(std::move(file)) {}

void Texture::Decode() const {
  const std::string file = std::move(pendingFile_);
  pendingFile_.clear();
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (data && w == width_ && h == height_) {
    pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  } else {
    const char* reason = !data ? (stbi_failure_reason() ? stbi_failure_reason() : "unknown") : "its size changed";
    Log::Error("texture {} cannot be decoded: {}; drawing it white", file, reason);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  }
  if (data) stbi_image_free(data);
}

Texture::~Texture() {
  if (gl_ && contextGeneration_ == Window::contextGeneration() && Window::isOpen()) glDeleteTextures(1, &gl_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("texture {} cannot be read: {}", file, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::vector<std::uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) {
    if (auto t = it->second.lock()) return t;
  }
  const std::string file = Resources::Resolve(path, IMAGE_EXTENSIONS);
  if (file.empty()) {
    Log::Error("texture not found: {}", path);
    return nullptr;
  }
  // The header alone: the size is what layouts and atlases need before anything is drawn.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
    Log::Error("texture {} cannot be read: {}", file, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture(FromFile{}, w, h, file));
  cache[path] = t;
  return t;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white =
      std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
  return white;
}

void Texture::ClearCache() { Cache().clear(); }

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("texture pixels of {}x{} given {} bytes; kept the old image", width, height, rgba.size());
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  pendingFile_.clear();
  ++version_;
}

unsigned Texture::Bind(int unit) const {
  const unsigned gen = Window::contextGeneration();
  if (contextGeneration_ != gen) {
    gl_ = 0;
    uploadedVersion_ = 0;
    contextGeneration_ = gen;
  }
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  if (!gl_) glGenTextures(1, &gl_);
  glBindTexture(GL_TEXTURE_2D, gl_);
  if (uploadedVersion_ != version_) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels().data());
    const GLint filter = pointFilter_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploadedVersion_ = version_;
  }
  return gl_;
}

}  // namespace engine
