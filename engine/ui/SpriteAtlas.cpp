#include "engine/ui/SpriteAtlas.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

#include <unordered_map>

namespace engine {

UvRect Sprite::Uv() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  return {rect.x / tw, rect.y / th, (rect.x + rect.w) / tw, (rect.y + rect.h) / th};
}

namespace {

// A failed load is remembered as nullptr so that a missing atlas is reported once, not every frame.
std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> cache;
  return cache;
}

bool ReadFrame(const nlohmann::ordered_json& f, Rect2D& rect, glm::vec4& border) {
  if (!f.is_object()) return false;
  for (const char* k : {"x", "y", "w", "h"}) {
    if (!f.contains(k) || !f[k].is_number()) return false;
  }
  rect = {f["x"].get<float>(), f["y"].get<float>(), f["w"].get<float>(), f["h"].get<float>()};
  if (rect.w <= 0 || rect.h <= 0) return false;
  if (f.contains("border")) {
    const auto& b = f["border"];
    if (!b.is_array() || b.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (!b[i].is_number()) return false;
      border[static_cast<int>(i)] = b[i].get<float>();
    }
  }
  return true;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string path, std::shared_ptr<Texture> texture, const nlohmann::ordered_json& frames)
    : path_(std::move(path)), texture_(std::move(texture)) {
  if (!frames.is_object()) {
    Log::Error("sprite atlas {}: the frame table is not an object", path_);
    return;
  }
  for (const auto& [name, f] : frames.items()) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = texture_;
    if (!ReadFrame(f, sprite->rect, sprite->border)) {
      Log::Error("sprite atlas {}: frame {} is malformed: {}", path_, name, f.dump());
      continue;
    }
    sprites_[name] = std::move(sprite);
  }
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<SpriteAtlas> atlas;
  auto texture = Texture::Load(path);
  auto frames = Resources::LoadJson(path);
  if (!texture || !frames) {
    Log::Error("sprite atlas {} is missing (needs {}.png and {}.json; are the atlases built?)", path, path, path);
  } else {
    atlas = std::make_shared<SpriteAtlas>(path, std::move(texture), *frames);
  }
  cache[path] = atlas;
  return atlas;
}

SpritePtr SpriteAtlas::Find(const std::string& atlasAndName) {
  const auto colon = atlasAndName.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == atlasAndName.size()) {
    Log::Warn("sprite \"{}\" is not of the form atlas:name", atlasAndName);
    return nullptr;
  }
  auto atlas = Load(atlasAndName.substr(0, colon));
  return atlas ? atlas->GetSprite(atlasAndName.substr(colon + 1)) : nullptr;
}

void SpriteAtlas::ClearCache() { Cache().clear(); }

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  Log::Warn("sprite atlas {} has no sprite {}", path_, name);
  return nullptr;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [n, s] : sprites_) out.push_back(n);
  return out;
}

}  // namespace engine
