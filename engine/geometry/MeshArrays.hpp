#pragma once
// The arrays of a triangle mesh as the geometry functions read and write them: positions, optional
// normals, UVs and colours (one per position when present), and sub-meshes of three indices per
// triangle. MeshView reads arrays held elsewhere (a scene mesh, say) without copying them;
// MeshArrays owns its arrays, so a caller can move them into whatever object it keeps.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct MeshView {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> normals;
  std::span<const glm::vec2> uvs;
  std::span<const glm::vec4> colors;
  std::span<const std::vector<std::uint32_t>> subMeshes;
};

struct MeshArrays {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::vector<std::uint32_t>> subMeshes;
  // How many of the last positions repeat earlier ones exactly (the cap vertices of a cut half,
  // which differ from the outline's own only in normal and UV): what depends on the positions
  // alone, such as a collider's hull, may leave them out.
  std::size_t repeatedVertices = 0;

  operator MeshView() const { return {positions, normals, uvs, colors, subMeshes}; }
  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  // The positions less the repeated ones at the end.
  std::span<const glm::vec3> leadingPositions() const {
    return std::span<const glm::vec3>(positions).first(positions.size() - std::min(repeatedVertices, positions.size()));
  }
};

std::size_t IndexCount(const MeshView& mesh);

// What is wrong with the arrays (sizes that do not match, a sub-mesh not made of triangles, an
// index out of range), the first fault found; empty when nothing is.
std::string MeshProblem(const MeshView& mesh);

// Smooth normals from the triangles, each face weighted by its area; +Y where no face gives one.
// Indices out of range are passed over.
std::vector<glm::vec3> SmoothNormals(std::span<const glm::vec3> positions,
                                     std::span<const std::vector<std::uint32_t>> subMeshes);

}  // namespace engine
