#include "tests/game/play/models/MeshChecks.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>
#include <map>
#include <tuple>

namespace brevo::test {
namespace {

// Places compared to a micrometre: the slicer and the physics weld by place, not by index.
using Place = std::tuple<long long, long long, long long>;

Place PlaceOf(const glm::vec3& p) {
  auto q = [](float v) { return std::llround(static_cast<double>(v) * 1e6); };
  return {q(p.x), q(p.y), q(p.z)};
}

}  // namespace

double SignedVolume(const engine::Mesh& m) {
  double v = 0.0;
  for (const auto& sub : m.subMeshes) {
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      const glm::dvec3 a(m.positions[sub[t]]), b(m.positions[sub[t + 1]]), c(m.positions[sub[t + 2]]);
      v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  return v;
}

MeshReport CheckMesh(const engine::Mesh& m) {
  MeshReport r;
  std::map<std::pair<Place, Place>, int> directed;
  auto note = [&](const std::string& what) {
    if (r.firstProblem.empty()) r.firstProblem = what;
  };
  for (const auto& sub : m.subMeshes) {
    for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
      ++r.triangles;
      const std::uint32_t idx[3] = {sub[t], sub[t + 1], sub[t + 2]};
      const glm::vec3 a = m.positions[idx[0]], b = m.positions[idx[1]], c = m.positions[idx[2]];
      const glm::vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-9f) {
        ++r.degenerate;
        note(fmt::format("degenerate triangle at ({}, {}, {})", a.x, a.y, a.z));
        continue;
      }
      for (std::uint32_t i : idx) {
        const glm::vec3& vn = m.normals[i];
        if (std::abs(glm::length(vn) - 1.0f) > 1e-3f || glm::dot(vn, glm::normalize(n)) <= 0.0f) {
          ++r.badNormals;
          note(fmt::format("normal ({}, {}, {}) against its face", vn.x, vn.y, vn.z));
        }
      }
      for (int k = 0; k < 3; ++k) ++directed[{PlaceOf(m.positions[idx[k]]), PlaceOf(m.positions[idx[(k + 1) % 3]])}];
    }
  }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    const int reverse = back == directed.end() ? 0 : back->second;
    if (count + reverse != 2) {
      ++r.openEdges;
      note(fmt::format("edge used {} times", count + reverse));
    } else if (count != 1) {
      ++r.misorientedEdges;
      note("edge run the same way by both its triangles");
    }
  }
  r.volume = SignedVolume(m);
  return r;
}

}  // namespace brevo::test
