/*
 * Drives a cross-promotion icon: Start either switches the object off or makes the first pick,
 * Update repeats the pick on a timer, and ClickIcon acts on the latest one. They meet in
 * currentCfg_, which stays empty until PickIcon has run, so Update and ClickIcon test it first.
 */
#include "game/ui/ImportComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/util/Utils.hpp"

namespace brevo {

void ImportComponent::Register() {
  engine::ComponentRegistry::Register<ImportComponent>("ImportComponent").Field("icon", &ImportComponent::icon);
  engine::ButtonHandlers::Register("ImportComponent.ClickIcon", &ImportComponent::ClickIcon);
}

void ImportComponent::Start() {
  if (!AppsMan::Instance()->IsCrossOpened()) {
    gameObject()->SetActive(false);
    return;
  }
  PickIcon();
}

void ImportComponent::Update() {
  if (stopped_ || !currentCfg_) return;
  deltaTime_ += engine::Time::deltaTime();
  // The mark moves to the summed time, not by exactly 3: a change at 3.02 s puts the next at 6.02
  // s or later.
  if (deltaTime_ - lastChangeTime_ >= CHANGE_SECONDS) {
    lastChangeTime_ = deltaTime_;
    PickIcon();
  }
}

void ImportComponent::PickIcon() {
  // Namplet is left out as the family's frame always did; this game is not in the list at all.
  currentCfg_ = AppsMan::Instance()->GetRandomPromCfg(AppName::Namplet);
  if (engine::Image* image = icon.Get()) Utils::SetSpriteFrame(image, ICON_ATLAS, currentCfg_->icon, true);
}

void ImportComponent::ClickIcon() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  if (!currentCfg_) return;
  engine::Tweens::KillAll();
  // Copied out, so the log call after the scene load does not depend on this component's
  // currentCfg_.
  const AppName app = currentCfg_->name;
  AppsMan::Instance()->SelectApp(app);
  engine::Engine::Get().scenes().LoadScene(LOADING_RESOURCES_SCENE);
  AppsMan::LogAppAction("CrossClicked", app);
}

}  // namespace brevo
