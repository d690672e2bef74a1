#pragma once
// The fruit that the blade cuts, kinds 1..16 (the `fruitId` of the level templates). Each is one
// closed body with its skin texture wrapped around it, plus small closed parts (stems, leaves,
// crowns) coloured by their vertices, textured from the white strip at the bottom of the skin image.
// A fruit is centred on its origin and stands upright or lies along the road as it grows.
#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace brevo {

class FruitMesh {
 public:
  static constexpr int FIRST_KIND = 1;
  static constexpr int LAST_KIND = 16;
  // Skin images keep this much of their height for the body; below is plain white for the parts.
  static constexpr float BODY_V = 0.9f;
  static constexpr float PART_V = 0.97f;

  // "apple", "orange", ...; "" for an unknown kind.
  static const char* KindName(int kind);
  // nullptr for a kind outside 1..16.
  static std::shared_ptr<engine::Mesh> Build(int kind, const std::string& name);
};

}  // namespace brevo
