#include "game/play/BrevoLevelComponent.hpp"

#include "game/play/Success.hpp"

namespace brevo {

void BrevoLevelComponent::Init() {
  success = engine::GameObject::FindWithTag(SUCCESS_TAG);
  curve = engine::GameObject::FindWithTag(CURVE_TAG);
  InitSuccess();
}

void BrevoLevelComponent::InitSuccess() {
  engine::GameObject* s = success.Get();
  if (!s) return;
  if (Success* marker = s->GetComponent<Success>()) marker->Init();
}

}  // namespace brevo
