/*
 * Runs two popups on one component: a plain reward and an offer that pays out after a video. Each
 * creator instantiates its template, fills it through its own InitWith overload and pops it; both
 * overloads share ShowItem for the picture and texts. Every button that ends the dialog goes
 * through Close, which reports the watched flag to the creator's callback. That flag is set in one
 * place, the video's answer in OnWatchAdsClicked.
 */
#include "game/ui/GetItemComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <utility>

namespace brevo {

void GetItemComponent::Register() {
  using C = GetItemComponent;
  engine::ComponentRegistry::Register<C>("GetItemComponent")
      .Field("itemCount", &C::itemCount)
      .Field("itemImage", &C::itemImage)
      .Field("buttonText", &C::buttonText)
      .Field("lblTitle", &C::lblTitle)
      .Field("lblOk", &C::lblOk);
  engine::ButtonHandlers::Register("GetItemComponent.OkClicked", &C::OkClicked);
  engine::ButtonHandlers::Register("GetItemComponent.CloseClicked", &C::CloseClicked);
  engine::ButtonHandlers::Register("GetItemComponent.OnWatchAdsClicked", &C::OnWatchAdsClicked);
}

void GetItemComponent::CreateAndPop(engine::SpritePtr sprite, const std::string& count, EndAction endAction,
                                    float spriteScale) {
  auto* dlg = dialog_parts::Instantiate<GetItemComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "GetItemComponent");
  if (dlg == nullptr) {
    // There is no dialog to wait for, so the creator gets the same answer as for a popup closed
    // without a video.
    if (endAction) endAction(false);
    return;
  }
  dlg->InitWith(std::move(sprite), count, std::move(endAction), spriteScale);
  dlg->Popup();
}

void GetItemComponent::CreateAndPopWatchAds(engine::SpritePtr sprite, const std::string& desc,
                                            const std::string& buttonDesc, float spriteScale,
                                            const std::string& rewardName, EndAction endAction,
                                            const std::string& audioName) {
  auto* dlg = dialog_parts::Instantiate<GetItemComponent>(AppState::Instance()->GamePrefix + WATCH_ADS_TEMPLATE,
                                                           "GetItemComponent");
  if (dlg == nullptr) {
    if (endAction) endAction(false);
    return;
  }
  dlg->InitWith(std::move(sprite), desc, buttonDesc, spriteScale, rewardName, audioName, std::move(endAction));
  dlg->Popup();
}

void GetItemComponent::ShowItem(engine::SpritePtr sprite, const std::string& text, float spriteScale) {
  dialog_parts::SetText(itemCount, text);
  dialog_parts::SetTerm(lblTitle, "reward_title");
  dialog_parts::SetTerm(lblOk, "claim_title");
  engine::Image* image = itemImage.Get();
  // The texts are set before this exit, so a template without a picture still shows them.
  if (image == nullptr) return;
  if (!sprite) {
    // Better no picture than a blank square.
    engine::Log::Warn("GetItemComponent without a picture: {}", text);
    image->gameObject()->SetActive(false);
    return;
  }
  image->SetSprite(std::move(sprite));
  // The native size comes from the sprite, so the sprite has to be set first. The scale then works
  // on top of it: a 200 by 100 picture with spriteScale 0.5 appears as 100 by 50.
  image->SetNativeSize();
  image->transform()->SetLocalScale(glm::vec3(spriteScale, spriteScale, 1.0f));
}

void GetItemComponent::InitWith(engine::SpritePtr sprite, const std::string& count, EndAction action,
                                float spriteScale) {
  // The plain popup leaves watched at false, so its callback receives false whichever button
  // closes it.
  endAction = std::move(action);
  ShowItem(std::move(sprite), count, spriteScale);
  AudioPlayer::Instance()->PlayEffectByKey(GET_ITEMS_SOUND);
}

void GetItemComponent::InitWith(engine::SpritePtr sprite, const std::string& desc, const std::string& buttonDesc,
                                float spriteScale, const std::string& name, const std::string& audioName,
                                EndAction action) {
  endAction = std::move(action);
  ShowItem(std::move(sprite), desc, spriteScale);
  // Kept until the watch button is pressed, when it is passed on to the video request.
  rewardName = name;
  dialog_parts::SetText(buttonText, buttonDesc);
  AudioPlayer::Instance()->PlayEffectByKey(audioName);
}

void GetItemComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void GetItemComponent::Close() {
  // Closing destroys this component: what the callback needs is taken first.
  EndAction action = std::move(endAction);
  endAction = nullptr;
  // The flag is a member too, so it is copied before the dialog is destroyed.
  const bool wasWatched = watched;
  DialogManager::Instance()->Close(gameObject());
  // Nothing after Close touches a member, so the callback may open the next dialog or change the
  // scene.
  if (action) action(wasWatched);
}

void GetItemComponent::OkClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

void GetItemComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

void GetItemComponent::OnWatchAdsClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // A video that has already been watched is not requested again; the button then acts as a plain
  // close, reporting true.
  if (watched) {
    Close();
    return;
  }
  // The answer comes after the video, when this dialog may have gone with its scene.
  engine::Handle<GetItemComponent> self(this);
  AppsMan::Instance()->CheckAndShowRewardVideo(rewardName, [self](bool ok) {
    GetItemComponent* dlg = self.Get();
    // A failed or cancelled video returns here with endAction still stored, so the player can
    // press the button again or close the offer, which then reports false.
    if (dlg == nullptr || !ok) return;
    // The flag must be set before Close, which copies it for the callback; in the other order the
    // creator would hear false.
    dlg->watched = true;
    dlg->Close();
  });
}

}  // namespace brevo
