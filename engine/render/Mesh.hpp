#pragma once
// Triangle mesh: positions with optional normals, UVs and colours per vertex, and sub-meshes of
// indices drawn with one material each. The CPU copy stays (the slicer cuts it); the GPU copy is
// made on the first draw and again after the data changes (MarkChanged) or the context is new.
//
// UV v = 0 is the top row of the texture image. Missing normals default to +Y, UVs to 0, colours to
// white.
#include "engine/geometry/Bounds.hpp"
#include "engine/render/CreationOrder.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<std::uint32_t>> subMeshes;
  // Sorts draws of equal depth the same way in every run.
  CreationOrder order;

  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  std::size_t vertexCount() const { return positions.size(); }
  std::size_t indexCount() const;

  // Checks index ranges and array sizes; logs what is wrong with the name and returns false.
  bool Validate() const;
  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  // Local bounds (recalculated by MarkChanged).
  const Bounds& bounds() const { return bounds_; }
  // Call after editing the arrays: bounds follow and the GPU copy is made again.
  void MarkChanged();
  // The same for a writer that already knows the box of the new positions (it is taken as given).
  void MarkChanged(const Bounds& bounds);

  // The positions less those at the end that repeat earlier ones exactly (a cut half's cap copies
  // of its outline): what depends on the shape alone, such as a collider's hull, may skip them.
  // A writer that knows of such a tail says so after MarkChanged, which forgets it.
  std::span<const glm::vec3> distinctPositions() const;
  void SetRepeatedTail(std::size_t count) { repeatedTail_ = count; }

  // GL mode: binds the vertex array, uploading first when needed. False when there is nothing to draw.
  bool Bind() const;
  // Byte offset of a sub-mesh's first index in the index buffer, and its count.
  std::size_t SubMeshOffset(int index) const;
  std::size_t SubMeshIndexCount(int index) const;

 private:
  std::size_t repeatedTail_ = 0;
  void Upload() const;
  void ReleaseGpu() const;

  Bounds bounds_;
  unsigned version_ = 1;
  mutable unsigned uploadedVersion_ = 0;
  mutable unsigned contextGeneration_ = 0;
  mutable unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  mutable std::vector<std::size_t> subOffsets_;
};

}  // namespace engine
