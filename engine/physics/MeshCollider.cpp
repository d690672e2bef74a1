#include "engine/physics/MeshCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/ShapeLimits.hpp"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

namespace engine {
namespace {

MeshCollider::MeshSource& Source() {
  static MeshCollider::MeshSource source;
  return source;
}

// A triangle mesh shape that owns its triangles (Bullet's shape only points at them).
class OwnedTriangleMeshShape final : public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

// The corners of the hull of points; fewer than four, or a hull without volume, is degenerate.
bool HullCorners(const std::vector<btVector3>& points, std::vector<btVector3>& corners) {
  btConvexHullComputer hull;
  hull.compute(points[0].m_floats, static_cast<int>(sizeof(btVector3)), static_cast<int>(points.size()), 0, 0);
  corners.clear();
  for (int i = 0; i < hull.vertices.size(); ++i) corners.push_back(hull.vertices[i]);
  return hull.vertices.size() >= 4 && hull.faces.size() >= 4;
}

}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) { Source() = std::move(source); }

void MeshCollider::SetConvex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  MarkDirty();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  mesh_.vertices = std::move(vertices);
  mesh_.indices = std::move(indices);
  fetched_ = true;
  hullGiven_ = false;
  MarkDirty();
}

void MeshCollider::SetHull(std::vector<glm::vec3> corners) {
  SetMesh(std::move(corners));
  hullGiven_ = true;
  convex_ = true;
}

void MeshCollider::SetMeshPath(std::string path) {
  meshPath_ = std::move(path);
  fetched_ = false;
  hullGiven_ = false;
  MarkDirty();
}

bool MeshCollider::FetchMesh() {
  if (fetched_) return !mesh_.vertices.empty();
  fetched_ = true;
  if (!Source()) return false;
  MeshShapeData data;
  if (!Source()(*gameObject(), meshPath_, data)) return false;
  mesh_ = std::move(data);
  return !mesh_.vertices.empty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const ShapeContext& context) {
  if (!FetchMesh()) {
    Log::Error("MeshCollider {}: no mesh{} with vertices; the collider takes no part", ToString(),
               meshPath_.empty() ? std::string() : " " + meshPath_);
    return nullptr;
  }
  if (convex_) return CreateHull(context.scale);
  if (context.dynamic) {
    Log::Warn("MeshCollider {}: a moving body needs a convex mesh; using the mesh's hull", ToString());
    return CreateHull(context.scale);
  }
  return CreateTriangles(context.scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateHull(const glm::vec3& scale) const {
  std::vector<btVector3> points;
  points.reserve(mesh_.vertices.size());
  for (const glm::vec3& v : mesh_.vertices) {
    if (std::isfinite(v.x + v.y + v.z)) points.push_back(bullet::ToBt(v * scale));
  }
  if (points.empty()) {
    Log::Error("MeshCollider {}: no usable vertex; the collider takes no part", ToString());
    return nullptr;
  }
  std::vector<btVector3> corners;
  // A given hull stays one under any scale that keeps its volume (mirrored ones included).
  const bool keepsVolume = scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
  if (hullGiven_ && keepsVolume && points.size() == mesh_.vertices.size() && points.size() >= 4) {
    corners = std::move(points);
  } else if (!HullCorners(points, corners)) {
    // Flat or too few points (a sliver of a cut): give it a little thickness instead of failing.
    Log::Warn("MeshCollider {}: the hull of {} points has no volume; thickened by {}", ToString(), points.size(),
              2 * MIN_SHAPE_EXTENT);
    std::vector<btVector3> thick;
    for (const btVector3& p : points) {
      for (int axis = 0; axis < 3; ++axis) {
        btVector3 d(0, 0, 0);
        d[axis] = MIN_SHAPE_EXTENT;
        thick.push_back(p + d);
        thick.push_back(p - d);
      }
    }
    HullCorners(thick, corners);
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (const btVector3& c : corners) hull->addPoint(c, false);
  hull->recalcLocalAabb();
  hull->setMargin(HULL_MARGIN);
  return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateTriangles(const glm::vec3& scale) const {
  const auto& idx = mesh_.indices;
  const std::size_t n = mesh_.vertices.size();
  bool valid = !idx.empty() && idx.size() % 3 == 0;
  for (std::size_t i = 0; valid && i < idx.size(); ++i) valid = idx[i] < n;
  if (!valid) {
    Log::Error("MeshCollider {}: {} indices for {} vertices do not make triangles; using the hull", ToString(),
               idx.size(), n);
    return CreateHull(scale);
  }
  auto tris = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    tris->addTriangle(bullet::ToBt(mesh_.vertices[idx[i]] * scale), bullet::ToBt(mesh_.vertices[idx[i + 1]] * scale),
                      bullet::ToBt(mesh_.vertices[idx[i + 2]] * scale));
  }
  return std::make_unique<OwnedTriangleMeshShape>(std::move(tris));
}

}  // namespace engine
