#pragma once
// Cuts a closed mesh by a plane into two closed halves, over plain arrays.
//
// Old faces keep their sub-mesh (so each keeps its material); the cut is closed by cap faces in a
// sub-mesh of their own, triangulated from the cross-section outline (any number of loops, concave
// ones and holes included; a single loop its centroid sees all round, such as the nearly convex
// cut through a fruit, is fanned from a vertex added there), with normals facing out of each half
// and UVs that map the outline's 2D box onto a region of the cap material's texture. The source is
// never modified. Cut may run on several threads at once: each keeps its own scratch space from
// one cut to the next.
//
// A plane that misses the mesh (every vertex on one side, or on the plane) gives nothing. So does a
// mesh that cannot be cut cleanly (bad indices, or not closed where the plane crosses it): the
// result then says why, and the caller decides how to report it.
#include "engine/geometry/MeshArrays.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {

// A part of a texture in texture coordinates (x, y, width, height).
struct TextureRegion {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

struct SlicePlane {
  glm::vec3 point{0.0f};
  glm::vec3 normal{1.0f, 0.0f, 0.0f};  // need not be unit length, must not be zero
};

struct SliceOptions {
  TextureRegion region;
  // Sub-mesh that receives the cap faces; -1 appends a new one after the source's sub-meshes.
  // Cutting a half again with the index of its existing cap keeps the material count from growing.
  int capSubMesh = -1;
};

struct SliceHalves {
  MeshArrays upper;  // the side the plane's normal points to
  MeshArrays lower;
};

struct SliceResult {
  std::optional<SliceHalves> halves;  // none when the plane misses or the mesh cannot be cut
  std::string error;                  // why a mesh could not be cut (empty for a plane that misses)
  std::string warning;                // a cut that succeeded with a flaw worth reporting
};

class MeshSlicer {
 public:
  // The plane is in the mesh's own space.
  static SliceResult Cut(const MeshView& source, const SlicePlane& plane, const SliceOptions& options = {});
};

}  // namespace engine
