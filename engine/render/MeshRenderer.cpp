#include "engine/render/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

bool MeshRenderer::SetMesh(const std::string& name) {
  if (MeshLibrary::IsUnmade(name)) {
    mesh_.reset();
    meshName_ = name;
    return true;
  }
  auto m = MeshLibrary::Get(name);
  if (!m) return false;
  mesh_ = std::move(m);
  meshName_.clear();
  return true;
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
  if (!meshName_.empty()) {
    mesh_ = MeshLibrary::Get(meshName_);  // a maker that makes nothing is logged there
    meshName_.clear();
  }
  if (mesh_) return mesh_;
  if (gameObject()) {
    if (auto* f = gameObject()->GetComponent<MeshFilter>()) return f->mesh;
  }
  return nullptr;
}

void MeshRenderer::SetMaterialPath(const std::string& path) { SetMaterial(Material::Load(path)); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_[0] = std::move(m);
  ownsFirst_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_[0];
}

Material* MeshRenderer::material() {
  if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
  else if (!ownsFirst_ && materials_[0]) materials_[0] = materials_[0]->Clone();
  else if (!materials_[0]) materials_[0] = std::make_shared<Material>();
  ownsFirst_ = true;
  return materials_[0].get();
}

const Material& MeshRenderer::MaterialFor(int subMesh) const {
  static const Material defaultMaterial;
  if (materials_.empty()) return defaultMaterial;
  const auto i = static_cast<std::size_t>(subMesh < 0 ? 0 : subMesh);
  const auto& m = materials_[std::min(i, materials_.size() - 1)];
  return m ? *m : defaultMaterial;
}

Bounds MeshRenderer::bounds() const {
  auto m = mesh();
  if (!m || !transform()) return Bounds{transform() ? transform()->position() : glm::vec3(0.0f), glm::vec3(0.0f)};
  return m->bounds().Transformed(transform()->localToWorldMatrix());
}

bool MeshRenderer::visible() const { return isActiveAndEnabled() && mesh() != nullptr; }

void MeshRenderer::OnEnable() { Renderer::Get().Track(this); }
void MeshRenderer::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine
