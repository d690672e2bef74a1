#include "engine/render/Mesh.hpp"

#include "engine/core/Log.hpp"
#include "engine/geometry/MeshArrays.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/Window.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

struct PackedVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

// Whether any index is n or more: eight at a time as two 4-lane vectors where the compiler has
// them, flags ORed together so that no step waits for the one before.
bool AnyIndexFrom(const std::vector<std::uint32_t>& indices, std::size_t n) {
  if (n > UINT32_MAX) return false;
  if (n == 0) return !indices.empty();
  const auto last = static_cast<std::uint32_t>(n - 1);
  const std::uint32_t* idx = indices.data();
  const std::size_t count = indices.size();
  std::size_t k = 0;
  bool any = false;
#if defined(__GNUC__)
  using U4 = std::uint32_t __attribute__((vector_size(16)));
  using I4 = std::int32_t __attribute__((vector_size(16)));
  const U4 lim = {last, last, last, last};
  I4 flags = {0, 0, 0, 0};
  for (; k + 8 <= count; k += 8) {
    U4 x, y;
    std::memcpy(&x, idx + k, 16), std::memcpy(&y, idx + k + 4, 16);
    flags |= (x > lim) | (y > lim);
  }
  any = (flags[0] | flags[1] | flags[2] | flags[3]) != 0;
#endif
  for (; k < count; ++k) any |= idx[k] > last;
  return any;
}

}  // namespace

Mesh::~Mesh() { ReleaseGpu(); }

std::size_t Mesh::indexCount() const {
  std::size_t n = 0;
  for (const auto& s : subMeshes) n += s.size();
  return n;
}

bool Mesh::Validate() const {
  const std::size_t n = positions.size();
  auto sized = [&](std::size_t count, const char* what) {
    if (count != 0 && count != n) {
      Log::Error("mesh {}: {} {} for {} positions", name, count, what, n);
      return false;
    }
    return true;
  };
  bool ok = sized(normals.size(), "normals") && sized(uvs.size(), "uvs") && sized(colors.size(), "colors");
  for (std::size_t s = 0; s < subMeshes.size(); ++s) {
    if (subMeshes[s].size() % 3 != 0) {
      Log::Error("mesh {}: sub-mesh {} has {} indices, not a multiple of 3", name, s, subMeshes[s].size());
      ok = false;
    }
    // A loop without exits first; only an index out of range makes it look for the first such.
    if (!AnyIndexFrom(subMeshes[s], n)) continue;
    for (std::uint32_t i : subMeshes[s]) {
      if (i >= n) {
        Log::Error("mesh {}: sub-mesh {} index {} is out of range ({} vertices)", name, s, i, n);
        ok = false;
        break;
      }
    }
  }
  return ok;
}

void Mesh::RecalculateNormals() {
  normals = SmoothNormals(positions, subMeshes);
  ++version_;
}

void Mesh::RecalculateBounds() { bounds_ = BoundsOf(positions); }

void Mesh::MarkChanged() {
  RecalculateBounds();
  repeatedTail_ = 0;
  ++version_;
}

void Mesh::MarkChanged(const Bounds& bounds) {
  bounds_ = bounds;
  repeatedTail_ = 0;
  ++version_;
}

std::span<const glm::vec3> Mesh::distinctPositions() const {
  return std::span<const glm::vec3>(positions).first(positions.size() - std::min(repeatedTail_, positions.size()));
}

std::size_t Mesh::SubMeshOffset(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < subOffsets_.size() ? subOffsets_[static_cast<std::size_t>(index)] : 0;
}

std::size_t Mesh::SubMeshIndexCount(int index) const {
  return index >= 0 && index < subMeshCount() ? subMeshes[static_cast<std::size_t>(index)].size() : 0;
}

void Mesh::ReleaseGpu() const {
  if (vao_ && contextGeneration_ == Window::contextGeneration() && Window::isOpen()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
}

void Mesh::Upload() const {
  ReleaseGpu();
  contextGeneration_ = Window::contextGeneration();
  std::vector<PackedVertex> packed(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    packed[i].position = positions[i];
    packed[i].normal = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
    packed[i].uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
    packed[i].color = i < colors.size() ? colors[i] : glm::vec4(1.0f);
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(indexCount());
  subOffsets_.clear();
  for (const auto& s : subMeshes) {
    subOffsets_.push_back(indices.size() * sizeof(std::uint32_t));
    indices.insert(indices.end(), s.begin(), s.end());
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PackedVertex);
  auto attrib = [](unsigned loc, int size, std::size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(BuiltinShaders::ATTR_POSITION, 3, offsetof(PackedVertex, position));
  attrib(BuiltinShaders::ATTR_NORMAL, 3, offsetof(PackedVertex, normal));
  attrib(BuiltinShaders::ATTR_UV, 2, offsetof(PackedVertex, uv));
  attrib(BuiltinShaders::ATTR_COLOR, 4, offsetof(PackedVertex, color));
  uploadedVersion_ = version_;
}

bool Mesh::Bind() const {
  if (positions.empty() || subMeshes.empty()) return false;
  if (uploadedVersion_ != version_ || contextGeneration_ != Window::contextGeneration() || !vao_) {
    if (contextGeneration_ != Window::contextGeneration()) vao_ = vbo_ = ebo_ = 0;
    Upload();
  }
  glBindVertexArray(vao_);
  return true;
}

}  // namespace engine
