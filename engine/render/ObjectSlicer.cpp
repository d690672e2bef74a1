#include "engine/render/ObjectSlicer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/geometry/Bounds.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<Mesh> MakeMesh(std::string name, MeshArrays&& arrays) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->positions = std::move(arrays.positions);
  mesh->normals = std::move(arrays.normals);
  mesh->uvs = std::move(arrays.uvs);
  mesh->colors = std::move(arrays.colors);
  mesh->subMeshes = std::move(arrays.subMeshes);
  mesh->MarkChanged(BoundsOf(mesh->positions));
  mesh->SetRepeatedTail(arrays.repeatedVertices);
  return mesh;
}

}  // namespace

std::optional<MeshHalves> ObjectSlicer::SliceMesh(const Mesh& source, const SlicePlane& plane, const SliceOptions& options,
                                                  HalfDetail detail) {
  const bool drawn = detail == HalfDetail::Drawn;
  const MeshView view{source.positions, source.normals, drawn ? std::span<const glm::vec2>(source.uvs) : std::span<const glm::vec2>(),
                      drawn ? std::span<const glm::vec4>(source.colors) : std::span<const glm::vec4>(), source.subMeshes};
  SliceResult result = MeshSlicer::Cut(view, plane, options);
  if (!result.error.empty()) Log::Error("mesh {}: {}", source.name, result.error);
  if (!result.warning.empty()) Log::Warn("mesh {}: {}", source.name, result.warning);
  if (!result.halves) return std::nullopt;
  return MeshHalves{MakeMesh(source.name + "_upper", std::move(result.halves->upper)),
                    MakeMesh(source.name + "_lower", std::move(result.halves->lower))};
}

std::optional<std::pair<GameObject*, GameObject*>> ObjectSlicer::Slice(GameObject* source, const glm::vec3& worldPoint,
                                                                     const glm::vec3& worldNormal, const TextureRegion& region,
                                                                     std::shared_ptr<Material> capMaterial, HalfDetail detail) {
  if (!source) return std::nullopt;
  auto* renderer = source->GetComponent<MeshRenderer>();
  std::shared_ptr<Mesh> mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh) {
    if (auto* filter = source->GetComponent<MeshFilter>()) mesh = filter->mesh;
  }
  if (!mesh) {
    Log::Error("ObjectSlicer: {} has no mesh to cut", source->name());
    return std::nullopt;
  }
  // A plane maps to the mesh's space with the inverse of the placement for its point and the
  // transpose of the linear part for its normal (scale included).
  const Transform* t = source->transform();
  const glm::vec3 localPoint = glm::vec3(t->worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
  const glm::vec3 localNormal = glm::transpose(glm::mat3(t->localToWorldMatrix())) * worldNormal;
  SliceOptions options;
  options.region = region;
  auto halves = SliceMesh(*mesh, {localPoint, localNormal}, options, detail);
  if (!halves) return std::nullopt;

  std::vector<std::shared_ptr<Material>> materials = renderer ? renderer->sharedMaterials() : std::vector<std::shared_ptr<Material>>{};
  // The renderer lets its last material serve any further sub-mesh; the cap needs a slot of its own.
  const std::size_t subMeshes = mesh->subMeshes.size();
  while (!materials.empty() && materials.size() < subMeshes) materials.push_back(materials.back());
  materials.resize(subMeshes);
  materials.push_back(std::move(capMaterial));

  Transform* parent = source->parentObject() ? source->parentObject()->transform() : nullptr;
  auto make = [&](const std::shared_ptr<Mesh>& half, const char* suffix) {
    GameObject* go = GameObject::Create(source->name() + suffix, parent);
    go->transform()->SetLocalPosition(t->localPosition());
    go->transform()->SetLocalRotation(t->localRotation());
    go->transform()->SetLocalScale(t->localScale());
    go->AddComponent<MeshFilter>()->mesh = half;
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterials(materials);
    if (renderer) r->castShadows = renderer->castShadows;
    return go;
  };
  return std::pair{make(halves->upper, "_upper"), make(halves->lower, "_lower")};
}

}  // namespace engine
