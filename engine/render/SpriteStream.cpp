#include "engine/render/SpriteStream.hpp"

#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

struct StreamGpu {
  unsigned generation = 0;
  GLuint vao = 0, vbo = 0;
  std::size_t capacity = 0;
};
StreamGpu gpu;

void Prepare() {
  if (gpu.generation == Window::contextGeneration() && gpu.vao) return;
  gpu = {};
  gpu.generation = Window::contextGeneration();
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(BuiltinShaders::ATTR_POSITION);
  glVertexAttribPointer(BuiltinShaders::ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(BuiltinShaders::ATTR_UV);
  glVertexAttribPointer(BuiltinShaders::ATTR_UV, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(BuiltinShaders::ATTR_COLOR);
  glVertexAttribPointer(BuiltinShaders::ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
}

}  // namespace

bool SpriteStream::Begin(const SpriteVertex* vertices, std::size_t count, const glm::mat4& viewProj) {
  Shader* s = BuiltinShaders::Get(BuiltinShader::Sprite);
  if (!s) return false;
  Prepare();
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  const std::size_t bytes = count * sizeof(SpriteVertex);
  if (bytes > gpu.capacity) {
    gpu.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  s->Use();
  glUniformMatrix4fv(s->Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(s->Location("uTexture"), 0);
  return true;
}

void SpriteStream::DrawRange(std::size_t first, std::size_t count, const Texture* texture) {
  if (!count) return;
  (texture ? texture : Texture::White().get())->Bind(0);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace engine
