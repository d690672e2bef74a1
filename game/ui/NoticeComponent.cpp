/*
 * Shows a message dialog in a one-button or two-button layout and reports the answer through
 * callbacks. The creating functions instantiate the same template, let an InitWith method choose
 * the layout and store the actions, and then open the dialog through DialogManager. The button
 * handlers all end in CloseThen and differ only in the callback they name, so a press runs at most
 * one of the stored actions.
 */
#include "game/ui/NoticeComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"

#include <utility>

namespace brevo {

void NoticeComponent::Register() {
  using C = NoticeComponent;
  engine::ComponentRegistry::Register<C>("NoticeComponent")
      .Field("ndYesNoParent", &C::ndYesNoParent)
      .Field("ndYesParent", &C::ndYesParent)
      .Field("lbYes", &C::lbYes)
      .Field("lbNo", &C::lbNo)
      .Field("lbOk", &C::lbOk)
      .Field("lbTitle", &C::lbTitle)
      .Field("lbInfo", &C::lbInfo)
      .Field("ndClose", &C::ndClose);
  engine::ButtonHandlers::Register("NoticeComponent.OkClicked", &C::OkClicked);
  engine::ButtonHandlers::Register("NoticeComponent.ConfirmClicked", &C::ConfirmClicked);
  engine::ButtonHandlers::Register("NoticeComponent.CloseClicked", &C::CloseClicked);
  engine::ButtonHandlers::Register("NoticeComponent.CancelClicked", &C::CancelClicked);
}

void NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction) {
  // Only supplies the translated caption; logging and the fallback for a failed template are left
  // to the other overload.
  CreateAndPopYes(info, std::move(okAction), engine::Localization::Get().Translate("ok_title"));
}

void NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction,
                                      const std::string& button) {
  engine::Log::Info("NoticeComponent info:{} button:{}", info, button);
  auto* dlg = dialog_parts::Instantiate<NoticeComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "NoticeComponent");
  if (dlg == nullptr) {
    engine::Log::Warn("NoticeComponent not shown");
    if (okAction) okAction();
    return;
  }
  // okAction is moved from only once the dialog exists, so the fallback above still has it to
  // call.
  dlg->InitWithYes(info, std::move(okAction), button);
  dlg->Popup();
}

void NoticeComponent::CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                        const std::string& cancelInfo, std::function<void()> okAction,
                                        std::function<void()> noAction) {
  engine::Log::Info("NoticeComponent info:{} yes:{} no:{}", info, yesInfo, cancelInfo);
  auto* dlg = dialog_parts::Instantiate<NoticeComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "NoticeComponent");
  if (dlg == nullptr) {
    engine::Log::Warn("NoticeComponent not shown");
    if (noAction) noAction();
    return;
  }
  dlg->InitWithYesNo(info, yesInfo, cancelInfo, std::move(okAction), std::move(noAction));
  dlg->Popup();
}

void NoticeComponent::InitWithYes(const std::string& info, std::function<void()> okAction,
                                  const std::string& button) {
  // Both layouts live in the one template, so each is switched explicitly, whichever of them the
  // template has active.
  dialog_parts::SetActive(ndYesNoParent, false);
  dialog_parts::SetActive(ndYesParent, true);
  dialog_parts::SetText(lbInfo, info);
  dialog_parts::SetText(lbOk, button);
  // noCallback is left empty: nothing in this layout is meant as a refusal.
  okCallback = std::move(okAction);
}

void NoticeComponent::InitWithYesNo(const std::string& info, const std::string& yesInfo,
                                    const std::string& cancelInfo, std::function<void()> okAction,
                                    std::function<void()> noAction) {
  dialog_parts::SetActive(ndYesNoParent, true);
  dialog_parts::SetActive(ndYesParent, false);
  dialog_parts::SetText(lbYes, yesInfo);
  dialog_parts::SetText(lbNo, cancelInfo);
  dialog_parts::SetText(lbInfo, info);
  okCallback = std::move(okAction);
  noCallback = std::move(noAction);
  // The close button answers with okCallback, so it is hidden where the player has a choice;
  // otherwise dismissing the notice would count as a yes.
  dialog_parts::SetActive(ndClose, false);
}

void NoticeComponent::Popup() { DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{}); }

void NoticeComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

// The member pointer names which of the two callbacks to run, so the four handlers share one
// closing sequence and its order.
void NoticeComponent::CloseThen(std::function<void()> NoticeComponent::*action) {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  // Closing destroys this component: the action is taken first.
  std::function<void()> callback = std::move(this->*action);
  // Clears the callback that was not chosen as well, so a further press that still reaches this
  // component finds no action to run.
  okCallback = nullptr;
  noCallback = nullptr;
  Close();
  // Uses the local alone, because no member may be touched after Close. The action is free to open
  // another notice.
  if (callback) callback();
}

// Three of the four answers run okCallback; only cancel reaches noCallback, and with an empty one
// it just closes the dialog.
void NoticeComponent::OkClicked() { CloseThen(&NoticeComponent::okCallback); }
void NoticeComponent::ConfirmClicked() { CloseThen(&NoticeComponent::okCallback); }
void NoticeComponent::CloseClicked() { CloseThen(&NoticeComponent::okCallback); }
void NoticeComponent::CancelClicked() { CloseThen(&NoticeComponent::noCallback); }

}  // namespace brevo
