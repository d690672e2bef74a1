/*
 * Draws one store cell as owned, locked or in use and lets an owned skin be chosen. Init has to
 * supply the record first; Refresh then asks PlayerMan for ownership and the current skin each
 * time, so the cell keeps no copy that could go stale. Start ties Refresh to the UpdateSkin event,
 * which is how the frame follows a change made in another cell.
 */
#include "game/ui/BrevoSkinItemComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/util/Utils.hpp"

#include <utility>

namespace brevo {

namespace {

void Show(const engine::Handle<engine::Image>& image, bool on) {
  if (engine::Image* i = image.Get()) i->gameObject()->SetActive(on);
}

}  // namespace

void BrevoSkinItemComponent::Register() {
  using C = BrevoSkinItemComponent;
  engine::ComponentRegistry::Register<C>("BrevoSkinItemComponent")
      .Field("spSelect", &C::spSelect)
      .Field("spSkin", &C::spSkin)
      .Field("spLock", &C::spLock);
  engine::ButtonHandlers::Register("BrevoSkinItemComponent.SkinClicked", &C::SkinClicked);
}

void BrevoSkinItemComponent::Start() {
  events_.Listen(Constant::UpdateSkin, TTListenerSelector(this, &BrevoSkinItemComponent::OnUpdateSkin));
}

void BrevoSkinItemComponent::OnUpdateSkin(const TTEvent&) { Refresh(); }

void BrevoSkinItemComponent::Init(const SkinConfig& config, int idx) {
  skinConfig = config;
  itemIndex = idx;
}

bool BrevoSkinItemComponent::IsOwned() const {
  return skinConfig && PlayerMan::Instance()->HasSkin(skinConfig->id);
}

void BrevoSkinItemComponent::Refresh() {
  // The event can reach a cell that has no record yet.
  if (!skinConfig) return;
  HideSelect();
  Utils::SetSpriteFrame(spSkin.Get(), "SkinsUI", skinConfig->image);
  const bool owned = IsOwned();
  Show(spSkin, owned);
  Show(spLock, !owned);
  if (owned && PlayerMan::Instance()->GetCurrentSkinId() == skinConfig->id) Show(spSelect, true);
}

void BrevoSkinItemComponent::SkinClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // IsOwned is also false without a record, so skinConfig can be dereferenced below.
  if (!IsOwned()) return;
  PlayerMan::Instance()->SetCurrentSkinId(skinConfig->id);
}

void BrevoSkinItemComponent::HideSelect() { Show(spSelect, false); }

void BrevoSkinItemComponent::ShowSelectAnim(float delayTime, std::function<void()> callback) {
  Show(spSelect, true);
  engine::Handle<BrevoSkinItemComponent> self(this);
  engine::SequencePtr seq = engine::Tweens::NewSequence();
  seq->AppendInterval(delayTime).AppendCallback([self, callback = std::move(callback)] {
    BrevoSkinItemComponent* cell = self.Get();
    // If the cell is gone the callback is dropped too, which ends a hop chain waiting on it.
    if (cell == nullptr) return;
    // Hidden before the callback, which may light this same cell again.
    cell->HideSelect();
    if (callback) callback();
  });
  seq->SetTarget(gameObject());
}

void BrevoSkinItemComponent::ShowSelectedAnim() {
  // Refresh comes first because it may hide the frame.
  Refresh();
  Show(spSelect, true);
}

}  // namespace brevo
