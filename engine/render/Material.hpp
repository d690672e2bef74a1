#pragma once
// How a surface is drawn: a shader kind, a colour, an optional texture and a few parameters.
// Material files live under assets/ as JSON (<path>.mat.json or <path>.json):
//
//   { "shader": "lit" | "unlit" | "transparent",   // default "lit"
//     "color": [r, g, b, a],                        // 0..1, default white
//     "texture": "Brevo/3DModels/wood",             // image resource path, optional
//     "tiling": [x, y], "offset": [x, y],           // UV transform, default [1,1] and [0,0]
//     "emission": [r, g, b],                        // added after lighting, default black
//     "lit": true|false,                            // transparent surfaces lit too (default false)
//     "parameters": { "name": number | [numbers] }  // free values for game code }
//
// "transparent" blends by alpha, draws after every opaque surface, far to near, and writes no depth.
// A missing or broken file is logged with its path and gives the magenta fallback, so a wrong
// material is visible and nothing else breaks.
#include <glm/glm.hpp>

#include "engine/render/CreationOrder.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Transparent };

class Material {
 public:
  static constexpr glm::vec4 FALLBACK_COLOR{1.0f, 0.0f, 1.0f, 1.0f};

  Material() = default;
  explicit Material(ShaderKind kind, const glm::vec4& color = glm::vec4(1.0f)) : shader(kind), color(color) {}

  // Cached by path; missing or broken: logged, a fresh magenta fallback (not cached, so a fixed file
  // loads next time).
  static std::shared_ptr<Material> Load(const std::string& path);
  // Parses material JSON text; errors are logged naming `where`. nullptr on error.
  static std::shared_ptr<Material> Parse(const std::string& text, const std::string& where);
  static std::shared_ptr<Material> Fallback();
  static void ClearCache();

  // A copy that can be changed without touching objects that share the original.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  bool transparent() const { return shader == ShaderKind::Transparent; }
  bool lit() const { return shader == ShaderKind::Lit || (shader == ShaderKind::Transparent && litTransparent); }

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> texture;
  glm::vec2 tiling{1.0f};
  glm::vec2 offset{0.0f};
  glm::vec3 emission{0.0f};
  bool litTransparent = false;
  bool isFallback = false;
  std::map<std::string, std::vector<float>> parameters;

  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  void SetFloat(const std::string& key, float value) { parameters[key] = {value}; }

  // Sorts draws of equal depth the same way in every run.
  CreationOrder order;
};

}  // namespace engine
