#include "game/play/models/MeshBuilder.hpp"

#include "engine/render/Mesh.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace brevo {
namespace {

// Twice the squared area below this is a sliver no renderer or slicer wants to see.
constexpr float MIN_AREA2 = 1e-14f;

struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
           (static_cast<std::size_t>(k.z) * 83492791u);
  }
};

std::uint32_t Bits(float f) {
  if (f == 0.0f) f = 0.0f;  // -0 and +0 are one place
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

PositionKey KeyOf(const glm::vec3& p) { return {Bits(p.x), Bits(p.y), Bits(p.z)}; }

// A finished vertex: same place, texture point, colour and normal make one vertex.
struct VertexKey {
  std::uint32_t v[12];
  bool operator==(const VertexKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct VertexHash {
  std::size_t operator()(const VertexKey& k) const {
    // 64-bit FNV-1a on every target, folded to size_t where that is narrower.
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t x : k.v) h = (h ^ x) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

MeshBuilder::MeshBuilder() = default;

void MeshBuilder::BeginSubMesh() {
  if (!corners_.empty()) ++subMesh_;
}

void MeshBuilder::AddTriangle(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c) {
  const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
  if (glm::dot(n, n) < MIN_AREA2) return;
  corners_.push_back(a);
  corners_.push_back(b);
  corners_.push_back(c);
  subMeshOf_.push_back(subMesh_);
}

void MeshBuilder::AddQuad(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c, const ModelVertex& d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::BeginShape() { shapeStart_ = triangleCount(); }

void MeshBuilder::EndShape() {
  if (SignedVolume(shapeStart_) >= 0.0) return;
  for (std::size_t t = shapeStart_; t < triangleCount(); ++t) std::swap(corners_[t * 3 + 1], corners_[t * 3 + 2]);
}

void MeshBuilder::Transform(std::size_t firstTriangle, const glm::mat4& m) {
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  for (std::size_t i = firstTriangle * 3; i < corners_.size(); ++i) {
    corners_[i].position = glm::vec3(m * glm::vec4(corners_[i].position, 1.0f));
  }
  if (!mirrored) return;
  for (std::size_t t = firstTriangle; t < triangleCount(); ++t) std::swap(corners_[t * 3 + 1], corners_[t * 3 + 2]);
}

double MeshBuilder::SignedVolume(std::size_t firstTriangle) const {
  double v = 0.0;
  for (std::size_t t = firstTriangle; t < triangleCount(); ++t) {
    const glm::dvec3 a(corners_[t * 3].position), b(corners_[t * 3 + 1].position), c(corners_[t * 3 + 2].position);
    v += glm::dot(a, glm::cross(b, c));
  }
  return v / 6.0;
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name, float creaseDegrees) const {
  const std::size_t tris = triangleCount();
  std::vector<glm::vec3> faceNormal(tris);
  for (std::size_t t = 0; t < tris; ++t) {
    faceNormal[t] = glm::cross(corners_[t * 3 + 1].position - corners_[t * 3].position,
                               corners_[t * 3 + 2].position - corners_[t * 3].position);
  }
  // Corners by place, whatever their texture point or colour, so normals agree across seams: each
  // place numbered once, then its corners listed together in the order they were added (one block
  // of one array rather than a list per place, which costs an allocation each).
  std::unordered_map<PositionKey, std::uint32_t, PositionHash> placeIds;
  placeIds.reserve(corners_.size());
  std::vector<std::uint32_t> placeOf(corners_.size());
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    const auto next = static_cast<std::uint32_t>(placeIds.size());
    placeOf[i] = placeIds.try_emplace(KeyOf(corners_[i].position), next).first->second;
  }
  std::vector<std::uint32_t> placeStart(placeIds.size() + 1, 0);
  for (std::uint32_t p : placeOf) ++placeStart[p + 1];
  for (std::size_t p = 1; p < placeStart.size(); ++p) placeStart[p] += placeStart[p - 1];
  std::vector<std::uint32_t> cornersAt(corners_.size());
  {
    std::vector<std::uint32_t> fill(placeStart.begin(), placeStart.end() - 1);
    for (std::size_t i = 0; i < corners_.size(); ++i) cornersAt[fill[placeOf[i]]++] = static_cast<std::uint32_t>(i);
  }
  std::vector<glm::vec3> unitNormal(tris);
  for (std::size_t t = 0; t < tris; ++t) unitNormal[t] = glm::normalize(faceNormal[t]);

  const float cosCrease = std::cos(glm::radians(creaseDegrees));
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = name;
  const int subCount = subMeshOf_.empty() ? 1 : subMeshOf_.back() + 1;
  mesh->subMeshes.resize(static_cast<std::size_t>(subCount));
  std::unordered_map<VertexKey, std::uint32_t, VertexHash> welded;
  welded.reserve(corners_.size());

  for (std::size_t i = 0; i < corners_.size(); ++i) {
    const std::size_t t = i / 3;
    const glm::vec3& own = unitNormal[t];
    glm::vec3 sum(0.0f);
    for (std::uint32_t k = placeStart[placeOf[i]]; k < placeStart[placeOf[i] + 1]; ++k) {
      const std::size_t face = cornersAt[k] / 3;
      if (glm::dot(unitNormal[face], own) >= cosCrease) sum += faceNormal[face];
    }
    const glm::vec3 n = glm::length(sum) > 1e-20f ? glm::normalize(sum) : own;
    const ModelVertex& c = corners_[i];
    const VertexKey key{{Bits(c.position.x), Bits(c.position.y), Bits(c.position.z), Bits(c.uv.x), Bits(c.uv.y),
                         Bits(c.color.r), Bits(c.color.g), Bits(c.color.b), Bits(c.color.a), Bits(n.x), Bits(n.y),
                         Bits(n.z)}};
    auto [it, fresh] = welded.try_emplace(key, static_cast<std::uint32_t>(mesh->positions.size()));
    if (fresh) {
      mesh->positions.push_back(c.position);
      mesh->normals.push_back(n);
      mesh->uvs.push_back(c.uv);
      mesh->colors.push_back(c.color);
    }
    mesh->subMeshes[static_cast<std::size_t>(subMeshOf_[t])].push_back(it->second);
  }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace brevo
