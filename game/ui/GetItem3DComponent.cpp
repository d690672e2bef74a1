/*
 * Shows a reward as a 3D item with its amount and passes control back once the player accepts it.
 * CreateAndPop fills the new dialog through InitWith before Popup shows it, and OkClicked ends in
 * Close, where the stored action is run after the dialog is gone.
 */
#include "game/ui/GetItem3DComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <string>
#include <utility>

namespace brevo {

void GetItem3DComponent::Register() {
  using C = GetItem3DComponent;
  engine::ComponentRegistry::Register<C>("GetItem3DComponent")
      .Field("itemCount", &C::itemCount)
      .Field("itemImage", &C::itemImage);
  engine::ButtonHandlers::Register("GetItem3DComponent.OkClicked", &C::OkClicked);
}

void GetItem3DComponent::CreateAndPop(std::shared_ptr<engine::Material> material, std::int32_t count,
                                      std::function<void()> endAction) {
  auto* dlg = dialog_parts::Instantiate<GetItem3DComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "GetItem3DComponent");
  if (dlg == nullptr) {
    if (endAction) endAction();
    return;
  }
  dlg->InitWith(std::move(material), count, std::move(endAction));
  dlg->Popup();
}

void GetItem3DComponent::InitWith(std::shared_ptr<engine::Material> material, std::int32_t count,
                                  std::function<void()> action) {
  endAction = std::move(action);
  // A count of 3 reads "+3".
  dialog_parts::SetText(itemCount, "+" + std::to_string(count));
  engine::GameObject* item = itemImage.Get();
  engine::MeshRenderer* renderer = item ? item->GetComponent<engine::MeshRenderer>() : nullptr;
  if (renderer == nullptr) {
    engine::Log::Warn("GetItem3DComponent no mesh renderer on the item image");
  } else if (material) {
    // The single-element list replaces the renderer's materials as a whole. A null material skips
    // this branch, so the template's own look stays and nothing is logged.
    renderer->SetMaterials({std::move(material)});
  }
  AudioPlayer::Instance()->PlayEffectByKey("get_items");
}

void GetItem3DComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void GetItem3DComponent::Close() {
  // The action is moved to a local first, because DialogManager destroys this component and
  // endAction with it. Running it last also lets it open another dialog without this one still on
  // the stack.
  std::function<void()> action = std::move(endAction);
  endAction = nullptr;
  DialogManager::Instance()->Close(gameObject());
  if (action) action();
}

void GetItem3DComponent::OkClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
