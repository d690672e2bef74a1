#pragma once
// Streams triangles of coloured, textured vertices to the GPU and draws ranges of them with the
// sprite program: the UI's quads and the scene's particles, trails, 3D text and blob shadows.
#include <glm/glm.hpp>

#include <cstddef>

namespace engine {

class Texture;

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

class SpriteStream {
 public:
  // Replaces the stream's contents and binds the sprite program with the given matrix.
  // False when GL has no sprite program (logged once by the shader).
  static bool Begin(const SpriteVertex* vertices, std::size_t count, const glm::mat4& viewProj);
  // Draws vertices [first, first + count) of the last Begin as triangles with a texture
  // (nullptr: white).
  static void DrawRange(std::size_t first, std::size_t count, const Texture* texture);
};

}  // namespace engine
