#include "game/play/Step.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh3D.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/MultiReward.hpp"

#include <string>

namespace brevo {

void Step::Init(std::int32_t index, float cellWidth) {
  if (engine::TextMesh3D* label = lblMulti.Get()) label->text = "X" + std::to_string(index);
  engine::GameObject* cube = cubeObj.Get();
  if (!cube) {
    engine::Log::Warn("Step without a block: {}", gameObject()->name());
    return;
  }
  if (auto* renderer = cube->GetComponent<engine::MeshRenderer>()) {
    renderer->SetMaterials({engine::Material::Load(AppState::Instance()->GamePrefix + "3DModels/Step " + std::to_string(index))});
  }
  if (auto* multi = cube->GetComponent<MultiReward>()) multi->Init(index);
  glm::vec3 scale = cube->transform()->localScale();
  scale.z = cellWidth;
  cube->transform()->SetLocalScale(scale);
}

}  // namespace brevo
