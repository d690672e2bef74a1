#pragma once
// The scene's side of a cut: turns the slicer's half arrays into Mesh objects, and cuts the mesh an
// object shows into two objects beside it. The cut itself is MeshSlicer's (engine/geometry), which
// knows nothing of meshes as drawn or of objects; what it reports is logged here with the mesh's
// name.
#include "engine/geometry/MeshSlicer.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <utility>

namespace engine {

class GameObject;
class Material;
class Mesh;

// What the halves carry: everything a draw needs, or their shape for a run in which nothing is
// drawn: positions, faces and normals (the slicer would work them out when not given, which costs
// more than copying them), without the source's texture points and colours.
enum class HalfDetail { Drawn, ShapeOnly };

struct MeshHalves {
  std::shared_ptr<Mesh> upper;  // the side the plane's normal points to, named "<source>_upper"
  std::shared_ptr<Mesh> lower;  // "<source>_lower"
};

class ObjectSlicer {
 public:
  // The plane is in the mesh's own space. Nothing when the plane misses or the mesh cannot be cut
  // (the reason is logged).
  static std::optional<MeshHalves> SliceMesh(const Mesh& source, const SlicePlane& plane, const SliceOptions& options = {},
                                             HalfDetail detail = HalfDetail::Drawn);

  // Cuts the mesh shown by source's MeshRenderer (or MeshFilter) with a world-space plane. Makes two
  // new objects beside the source (same parent and local placement, no tag, no physics), each with a
  // MeshFilter and a MeshRenderer drawing the source's materials and capMaterial on the caps (none
  // given: the caps fall back to the renderer's default material). Returns {upper, lower}; the
  // source is left as it was. The halves' positions and faces are the same at either detail.
  static std::optional<std::pair<GameObject*, GameObject*>> Slice(GameObject* source, const glm::vec3& worldPoint,
                                                                  const glm::vec3& worldNormal, const TextureRegion& region,
                                                                  std::shared_ptr<Material> capMaterial,
                                                                  HalfDetail detail = HalfDetail::Drawn);
};

}  // namespace engine
