#include "game/play/PencilCut.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"

#include <string>

namespace brevo {

void PencilCut::Start() {
  events_.Listen(AppConstant::UpdateSkin, TTListenerSelector(this, &PencilCut::OnUpdateSkin));
  OnUpdateSkin();
}

void PencilCut::OnUpdateSkin(const TTEvent& /*e*/) { OnUpdateSkin(); }

void PencilCut::OnUpdateSkin() {
  auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
  auto skin = engine::Material::Load(AppState::Instance()->GamePrefix + "3DModels/SkinMaterials/Skin " +
                                     std::to_string(PlayerMan::Instance()->player.currentSkinId));
  if (materials.empty()) {
    materials.push_back(skin);
  } else {
    materials[0] = skin;
  }
  renderer->SetMaterials(std::move(materials));
}

}  // namespace brevo
