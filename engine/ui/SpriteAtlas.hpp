#pragma once
// A packed sprite atlas: one PNG and a JSON frame table of the same resource path
// ("Brevo/UI" is Brevo/UI.png with Brevo/UI.json), as tools/atlas writes them at build time into
// the generated assets, which Resources searches after assets/.
//
// The frame table maps each sprite name to { "x", "y", "w", "h", "border": [l, t, r, b] } in
// pixels of the PNG, rows counted from the top.
//
// Atlases are cached by path for the process (ClearCache empties it, e.g. in tests). A missing atlas
// or sprite is logged with the atlas path and the sprite name and gives nullptr; the caller's image
// simply stays without a picture.
#include "engine/ui/Sprite.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteAtlas {
 public:
  // The atlas at a resource path (without extension), or nullptr (logged once per path).
  static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
  // "Brevo/UI:btn_green" form used by object templates; nullptr with a warning when either part is
  // missing.
  static SpritePtr Find(const std::string& atlasAndName);
  static void ClearCache();

  // Builds an atlas from a texture and a parsed frame table; frames that are malformed are logged
  // and left out.
  SpriteAtlas(std::string path, std::shared_ptr<Texture> texture, const nlohmann::ordered_json& frames);

  const std::string& path() const { return path_; }
  // nullptr, with a warning naming the atlas and the sprite, when the atlas has no such sprite.
  SpritePtr GetSprite(const std::string& name) const;
  bool Has(const std::string& name) const { return sprites_.count(name) > 0; }
  std::vector<std::string> Names() const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::string path_;
  std::shared_ptr<Texture> texture_;
  std::map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
