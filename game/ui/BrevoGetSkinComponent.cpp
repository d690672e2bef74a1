/*
 * Offers the skin named by the profile's waitSkinId in exchange for a video. Init takes the
 * caller's close action and shows the picture, and both ways out end in Close, which runs that
 * action once. After a watched video the skin is granted, the progress is reset and a reward popup
 * is shown, whose callback then closes this dialog. WaitingSkin looks the record up anew each
 * time, so the picture and the grant each follow the profile at that moment.
 */
#include "game/ui/BrevoGetSkinComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/util/Utils.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace brevo {

namespace {

// The record of the skin the player is earning; nothing when there is none (every skin owned, or
// a stored id the table does not know).
std::optional<SkinConfig> WaitingSkin() {
  const std::int32_t id = PlayerMan::Instance()->player.waitSkinId;
  const std::vector<SkinConfig>& skins = ConfigMan::Instance()->skinConfigs;
  for (const SkinConfig& s : skins) {
    // Returns a copy of the first match, so the caller can go on using the record after the
    // profile's id changes.
    if (s.id == id) return s;
  }
  return std::nullopt;
}

}  // namespace

void BrevoGetSkinComponent::Register() {
  using C = BrevoGetSkinComponent;
  engine::ComponentRegistry::Register<C>("BrevoGetSkinComponent")
      .Field("skin", &C::skin)
      .Field("lblNoThanks", &C::lblNoThanks);
  engine::ButtonHandlers::Register("BrevoGetSkinComponent.WatchAdsClicked", &C::WatchAdsClicked);
  engine::ButtonHandlers::Register("BrevoGetSkinComponent.CloseClicked", &C::CloseClicked);
}

void BrevoGetSkinComponent::CreateAndPop(CloseAction closeAction) {
  auto* dlg =
      dialog_parts::Instantiate<BrevoGetSkinComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "BrevoGetSkinComponent");
  if (dlg == nullptr) {
    // Calling an empty std::function throws, so a caller that passes no action is allowed for here
    // and in Close.
    if (closeAction) closeAction();
    return;
  }
  dlg->Init(std::move(closeAction));
  dlg->Popup();
}

void BrevoGetSkinComponent::Init(CloseAction action) {
  // Kept before anything that can return early, so Close can still continue the caller's flow when
  // there is no image or no waiting skin.
  closeAction = std::move(action);
  dialog_parts::SetTerm(lblNoThanks, "no_thanks");
  engine::Image* image = skin.Get();
  if (image == nullptr) return;
  const std::optional<SkinConfig> waiting = WaitingSkin();
  if (!waiting) {
    engine::Log::Warn("BrevoGetSkinComponent no waiting skin, waitSkinId:{}", PlayerMan::Instance()->player.waitSkinId);
    // Hides the picture so that the template's own image is not taken for the skin on offer; the
    // dialog still opens and can be closed.
    image->gameObject()->SetActive(false);
    return;
  }
  Utils::SetSpriteFrame(image, "SkinsUI", waiting->image);
}

void BrevoGetSkinComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void BrevoGetSkinComponent::Close() {
  // Closing destroys this component: the action is taken first.
  CloseAction action = std::move(closeAction);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. From here on
  // only the local copy may be used.
  closeAction = nullptr;
  DialogManager::Instance()->Close(gameObject());
  if (action) action();
}

void BrevoGetSkinComponent::WatchAdsClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // The answer comes after the video, when this dialog may have gone with its scene.
  engine::Handle<BrevoGetSkinComponent> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo(REWARD_NAME, [self](bool watched) {
    // An unwatched video leaves the dialog open and the progress untouched, so the player can try
    // again or decline.
    if (!watched || self.Get() == nullptr) return;
    // Looked up again when the answer arrives, because the profile may have changed since Init.
    const std::optional<SkinConfig> waiting = WaitingSkin();
    if (!waiting) {
      engine::Log::Warn("BrevoGetSkinComponent watched without a waiting skin, waitSkinId:{}",
                        PlayerMan::Instance()->player.waitSkinId);
      self.Get()->Close();
      return;
    }
    // The skin is granted first, then the percentage and the waiting id are cleared. The id can go
    // before the picture is fetched below because waiting holds its own copy of the record.
    GameMan::Instance()->OnWatchAdsSkinOwned(*waiting);
    PlayerMan* player = PlayerMan::Instance();
    player->SetSkinPercent(0.0f);
    player->SetWaitSkinId(0);
    const SpriteRef ref = waiting->GetSprite();
    // The dialog stays up behind the reward popup and closes from its callback, whichever value
    // that passes; only then does the caller's close action run.
    GetItemComponent::CreateAndPop(Utils::GetSpriteFrame(ref.atlas, ref.name, true), "+1", [self](bool) {
      if (BrevoGetSkinComponent* dlg = self.Get()) dlg->Close();
    });
  });
}

void BrevoGetSkinComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
