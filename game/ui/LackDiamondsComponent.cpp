/*
 * Opens a dialog that offers diamonds for a reward video and holds the creator's action until the
 * dialog ends. CreateAndPop instantiates the template, InitWith fills it and stores the action,
 * and Popup hands the object to DialogManager. From then on the buttons drive it: OkClicked only
 * asks for the video, while CloseClicked goes through Close, which runs the action.
 */
#include "game/ui/LackDiamondsComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"

#include <string>
#include <utility>

namespace brevo {

void LackDiamondsComponent::Register() {
  using C = LackDiamondsComponent;
  engine::ComponentRegistry::Register<C>("LackDiamondsComponent").Field("diamondText", &C::diamondText);
  engine::ButtonHandlers::Register("LackDiamondsComponent.OkClicked", &C::OkClicked);
  engine::ButtonHandlers::Register("LackDiamondsComponent.CloseClicked", &C::CloseClicked);
}

void LackDiamondsComponent::CreateAndPop(std::function<void()> action) {
  auto* dlg = dialog_parts::Instantiate<LackDiamondsComponent>(AppState::Instance()->GamePrefix + TEMPLATE,
                                                                "LackDiamondsComponent");
  if (dlg == nullptr) {
    if (action) action();
    return;
  }
  dlg->InitWith(std::move(action));
  dlg->Popup();
}

void LackDiamondsComponent::InitWith(std::function<void()> action) {
  AudioPlayer::Instance()->PlayEffectByKey("warning");
  // The amount is asked for at each opening, so the label follows AppsMan; 300 gives "+300".
  dialog_parts::SetText(diamondText, "+" + std::to_string(AppsMan::Instance()->GetWatchAdsDiamonds()));
  endAction = std::move(action);
}

void LackDiamondsComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void LackDiamondsComponent::Close() {
  // Moved to a local and the member cleared before the call, so a Close reached again from inside
  // the action finds nothing to run twice.
  std::function<void()> action = std::move(endAction);
  endAction = nullptr;
  if (action) action();
  DialogManager::Instance()->Close(gameObject());
}

void LackDiamondsComponent::OkClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  AppsMan::Instance()->CheckAndShowRewardVideo(VIDEO_NAME, nullptr);
}

void LackDiamondsComponent::CloseClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  Close();
}

}  // namespace brevo
