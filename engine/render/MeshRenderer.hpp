#pragma once
// Draws a mesh with one material per sub-mesh (the last material serves any further sub-meshes).
// The mesh is the renderer's own when set, else the MeshFilter's on the same object.
#include "engine/core/Component.hpp"
#include "engine/geometry/Bounds.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;

class MeshRenderer : public Component {
 public:
  // Mesh by MeshLibrary name; false when there is none (logged), keeping the old mesh. A generated
  // mesh not made yet (MeshLibrary::IsUnmade) is made the first time anything asks for it (a
  // draw, the bounds, a cut), so that a mesh that is only drawn is never made in a run that draws
  // nothing, such as a headless one.
  bool SetMesh(const std::string& name);
  void SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    meshName_.clear();
  }
  std::shared_ptr<Mesh> mesh() const;

  // Material by resource path; a missing or broken file gives the magenta fallback (logged).
  void SetMaterialPath(const std::string& path);
  void SetMaterial(std::shared_ptr<Material> m);
  void SetMaterials(std::vector<std::shared_ptr<Material>> m) { materials_ = std::move(m); }
  // The first material, shared with every renderer that uses it (nullptr when none is set).
  const std::shared_ptr<Material>& sharedMaterial() const;
  // The first material, copied for this renderer on first use so that changes stay local.
  Material* material();
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  // The material a sub-mesh is drawn with (a default white lit one when none is set).
  const Material& MaterialFor(int subMesh) const;

  // The mesh's bounds in world space after the object's transform; empty at the object's position
  // without a mesh.
  Bounds bounds() const;

  // Read from templates and kept for a shadow-mapped path; today's shadows are BlobShadow discs.
  bool castShadows = true;
  // Active, enabled and with a mesh to draw.
  bool visible() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable std::shared_ptr<Mesh> mesh_;
  mutable std::string meshName_;  // the mesh still to be made, when set
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownsFirst_ = false;
};

}  // namespace engine
