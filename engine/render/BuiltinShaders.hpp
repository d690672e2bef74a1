#pragma once
// The engine's shaders. "mesh" draws every material (lit or unlit, opaque or blended: the material
// sets uniforms, not a program, so the scene draws with few program switches); "sprite" draws
// coloured, textured triangles — the UI, particles, trails, 3D text and blob shadows.
//
// Attribute locations are fixed for all programs: 0 position, 1 normal, 2 uv, 3 colour.
#include "engine/render/Shader.hpp"

namespace engine {

enum class BuiltinShader { Mesh, Sprite };

class BuiltinShaders {
 public:
  static constexpr unsigned ATTR_POSITION = 0;
  static constexpr unsigned ATTR_NORMAL = 1;
  static constexpr unsigned ATTR_UV = 2;
  static constexpr unsigned ATTR_COLOR = 3;

  static const char* VertexSource(BuiltinShader which);
  static const char* FragmentSource(BuiltinShader which);
  // The program for the current context, compiled on first use (nullptr when it fails).
  static Shader* Get(BuiltinShader which);
};

}  // namespace engine
