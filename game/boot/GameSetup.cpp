#include "game/boot/GameSetup.hpp"

#include "engine/assets/SceneFiles.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/boot/GameScenes.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "game/ui/DialogComponents.hpp"

namespace brevo {
namespace {

// Mesh colliders take their points from the render meshes: a named one, or the object's own.
bool MeshForCollider(const engine::GameObject& owner, std::string_view path, engine::MeshShapeData& out) {
  std::shared_ptr<engine::Mesh> mesh;
  if (!path.empty()) {
    mesh = engine::MeshLibrary::Get(std::string(path));
  } else if (auto* filter = owner.GetComponent<engine::MeshFilter>()) {
    mesh = filter->mesh;
  }
  if (!mesh || mesh->positions.empty()) return false;
  out.vertices = mesh->positions;
  out.indices.clear();
  for (const auto& sub : mesh->subMeshes) out.indices.insert(out.indices.end(), sub.begin(), sub.end());
  return true;
}

}  // namespace

void SetUpGame() {
  engine::RegisterSceneFiles();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::MeshCollider::SetMeshSource(MeshForCollider);
  RegisterModels();
  RegisterPlayComponents();
  RegisterDialogComponents();
  // The two halves of a cut fruit fall away through the blade instead of bouncing off it.
  engine::Physics::IgnoreLayerCollision(engine::Physics::LayerNameToIndex("Ball"),
                                        engine::Physics::LayerNameToIndex("Player"));
  RegisterGameScenes();
}

}  // namespace brevo
