#include "game/ui/BackComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "game/services/AudioPlayer.hpp"

namespace brevo {

void BackComponent::Register() {
  engine::ComponentRegistry::Register<BackComponent>("BackComponent");
  engine::ButtonHandlers::Register("BackComponent.OnBackClicked", &BackComponent::OnBackClicked);
}

void BackComponent::OnBackClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  engine::Time::SetTimeScale(1.0f);
  engine::Engine::Get().scenes().LoadScene(SELECT_SCENE);
}

}  // namespace brevo
