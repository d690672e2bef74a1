#pragma once
// A collider made from a mesh: its convex hull (any body, and the only kind a moving body can
// carry) or, when not convex, the triangles themselves (static roads and kinematic props).
//
// The mesh comes from SetMesh, or else from the mesh source the render module installs: by the
// template's "mesh" path, or the object's own mesh when no path is given. The physics module knows
// nothing of meshes beyond their points and triangles.
#include "engine/physics/Collider.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct MeshShapeData {
  std::vector<glm::vec3> vertices;  // in the object's own space
  std::vector<std::uint32_t> indices;  // three per triangle; may be empty for a hull
};

class MeshCollider : public Collider {
 public:
  // Fills out with the mesh at path (empty: the object's own mesh); false when there is none.
  using MeshSource = std::function<bool(const GameObject& owner, std::string_view path, MeshShapeData& out)>;
  static void SetMeshSource(MeshSource source);

  bool convex() const { return convex_; }
  void SetConvex(bool on);
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices = {});
  // Makes the collider convex with a hull built already: the corners of a convex polytope with
  // volume, taken as they are (no hull pass of its own). Fewer than four corners, or any that is not
  // finite, are treated as plain points and go through the hull pass like SetMesh's.
  void SetHull(std::vector<glm::vec3> corners);
  const MeshShapeData& mesh() const { return mesh_; }
  const std::string& meshPath() const { return meshPath_; }
  // Names the mesh for the mesh source; the mesh is fetched when the shape is next built.
  void SetMeshPath(std::string path);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const ShapeContext& context) override;

 private:
  bool FetchMesh();
  std::unique_ptr<btCollisionShape> CreateHull(const glm::vec3& scale) const;
  std::unique_ptr<btCollisionShape> CreateTriangles(const glm::vec3& scale) const;

  bool convex_ = false;
  bool hullGiven_ = false;  // mesh_ holds the corners of a hull (SetHull)
  std::string meshPath_;
  bool fetched_ = false;
  MeshShapeData mesh_;
};

}  // namespace engine
