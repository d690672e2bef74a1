/*
 * Keeps one label in step with the player's diamond balance: Start writes the current balance at
 * once and subscribes to the update event, and each event's payload then drives the
 * NumberAnimation found on, or added to, the label's object.
 */
#include "game/ui/DiamondsComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/Constant.hpp"
#include "game/data/DiamondsUpdate.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/NumberAnimation.hpp"

#include <string>

namespace brevo {

void DiamondsComponent::Register() {
  engine::ComponentRegistry::Register<DiamondsComponent>("DiamondsComponent")
      .Field("lblDiamond", &DiamondsComponent::lblDiamond);
}

void DiamondsComponent::Start() {
  engine::Text* label = lblDiamond.Get();
  if (label == nullptr) {
    engine::Log::Warn("DiamondsComponent without a label on {}", gameObject()->name());
  } else {
    NumberAnimation* anim = label->gameObject()->GetComponent<NumberAnimation>();
    if (anim == nullptr) anim = label->gameObject()->AddComponent<NumberAnimation>();
    anim->Init("", "");
    anim_ = anim;
    label->SetText(std::to_string(AppsMan::Instance()->GetDiamonds()));
  }
  events_.Listen(Constant::UpdateDiamonds, TTListenerSelector(this, &DiamondsComponent::OnUpdateDiamonds));
}

void DiamondsComponent::OnUpdateDiamonds(const TTEvent& e) {
  const DiamondsUpdate* update = e.As<DiamondsUpdate>();
  if (update == nullptr) {
    engine::Log::Warn("DiamondsComponent UpdateDiamonds without its payload");
    return;
  }
  // The start of the count is worked back from the payload: diamonds 500 with delta 20 counts from
  // 480 to 500. When Start found no label, anim_ is still empty and the event changes nothing.
  if (NumberAnimation* anim = anim_.Get()) anim->PlayNumAnim(update->diamonds - update->delta, update->diamonds);
}

}  // namespace brevo
