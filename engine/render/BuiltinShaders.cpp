#include "engine/render/BuiltinShaders.hpp"

#include "engine/render/Window.hpp"

#include <memory>

namespace engine {
namespace {

constexpr const char* MESH_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Lambert light with ambient; uLit 0 keeps the base colour as it is.
constexpr const char* MESH_FS = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, uLit);
  fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

constexpr const char* SPRITE_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* SPRITE_FS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

struct Compiled {
  std::unique_ptr<Shader> shader;
  unsigned generation = 0;
  bool failed = false;
};
Compiled compiled[2];

}  // namespace

const char* BuiltinShaders::VertexSource(BuiltinShader which) {
  return which == BuiltinShader::Mesh ? MESH_VS : SPRITE_VS;
}

const char* BuiltinShaders::FragmentSource(BuiltinShader which) {
  return which == BuiltinShader::Mesh ? MESH_FS : SPRITE_FS;
}

Shader* BuiltinShaders::Get(BuiltinShader which) {
  Compiled& c = compiled[static_cast<int>(which)];
  const unsigned gen = Window::contextGeneration();
  if (c.generation != gen) {
    // A new context: the old program died with the old one (the destructor knows not to delete it).
    c.shader.reset();
    c.generation = gen;
    c.failed = false;
    auto s = std::make_unique<Shader>();
    if (s->Compile(which == BuiltinShader::Mesh ? "mesh" : "sprite", VertexSource(which), FragmentSource(which))) {
      c.shader = std::move(s);
    } else {
      c.failed = true;
    }
  }
  return c.failed ? nullptr : c.shader.get();
}

}  // namespace engine
