#pragma once
// Collects triangles of the procedural models and turns them into an engine mesh. Every shape is
// added as its own closed surface; the builder drops zero-area triangles (the rows that collapse
// into a pole) and turns a shape inside out when it was wound the wrong way, so generators need not
// care which way their grids run. Normals are smoothed across faces that bend less than a crease
// angle, also across texture seams, so seams never show as lighting cracks.
#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace brevo {

struct ModelVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

class MeshBuilder {
 public:
  MeshBuilder();

  // Later triangles go into a new sub-mesh (drawn with the renderer's next material).
  void BeginSubMesh();
  // Counter-clockwise seen from outside gives an outward face; the shape check fixes the rest.
  void AddTriangle(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c);
  void AddQuad(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c, const ModelVertex& d);

  // A closed shape is everything added after BeginShape; EndShape turns it outward.
  void BeginShape();
  void EndShape();

  // Moves every triangle added since `firstTriangle` by m (used to place parts).
  void Transform(std::size_t firstTriangle, const glm::mat4& m);

  std::size_t triangleCount() const { return corners_.size() / 3; }

  std::shared_ptr<engine::Mesh> Build(const std::string& name, float creaseDegrees) const;

 private:
  double SignedVolume(std::size_t firstTriangle) const;

  std::vector<ModelVertex> corners_;  // three per triangle
  std::vector<int> subMeshOf_;        // one per triangle
  int subMesh_ = 0;
  std::size_t shapeStart_ = 0;
};

}  // namespace brevo
