/*
 * Stateless helpers over mesh arrays: a total index count, a consistency check that words the
 * first mismatch as text, and normals rebuilt from the triangles alone.
 */
#include "engine/geometry/MeshArrays.hpp"

#include <string>
#include <utility>

namespace engine {

std::size_t IndexCount(const MeshView& mesh) {
  std::size_t n = 0;
  for (const auto& s : mesh.subMeshes) n += s.size();
  return n;
}

std::string MeshProblem(const MeshView& mesh) {
  const std::size_t n = mesh.positions.size();
  const std::pair<std::size_t, const char*> sizes[] = {
      {mesh.normals.size(), "normals"}, {mesh.uvs.size(), "uvs"}, {mesh.colors.size(), "colors"}};
  for (const auto& [count, what] : sizes) {
    // A count of zero means the attribute is absent, which is allowed.
    if (count != 0 && count != n) return std::to_string(count) + " " + what + " for " + std::to_string(n) + " positions";
  }
  for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
    const std::vector<std::uint32_t>& sub = mesh.subMeshes[s];
    if (sub.size() % 3 != 0) {
      return "sub-mesh " + std::to_string(s) + " has " + std::to_string(sub.size()) + " indices, not a multiple of 3";
    }
    for (std::uint32_t i : sub) {
      if (i >= n) {
        return "sub-mesh " + std::to_string(s) + " index " + std::to_string(i) + " is out of range (" + std::to_string(n) +
               " vertices)";
      }
    }
  }
  return {};
}

std::vector<glm::vec3> SmoothNormals(std::span<const glm::vec3> positions,
                                     std::span<const std::vector<std::uint32_t>> subMeshes) {
  std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
  for (const auto& sub : subMeshes) {
    // Written as t + 2 < size so an empty list cannot underflow and a partial triangle is dropped:
    // 5 indices give one face.
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      const std::uint32_t a = sub[t], b = sub[t + 1], c = sub[t + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      // Left unnormalized: its length is twice the face's area, which does the weighting. Vertices
      // sharing a position but not an index are summed separately, so seams stay hard.
      const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // Unused vertices and faces that cancel out land here, avoiding a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  return normals;
}

}  // namespace engine
