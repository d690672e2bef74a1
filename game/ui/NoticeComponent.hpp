#pragma once
// The notice ("Prefabs/NoticeView"): a message with either one button (and a close button that
// answers the same) or two buttons, confirm and cancel. The creator's action runs after the
// dialog has closed.
//
//   NoticeComponent::CreateAndPopYes(loc.Translate("all_completed"), [] { /* go on */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace brevo {

class NoticeComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/NoticeView";
  static constexpr const char* OK_BUTTON = "btnNoticeOk";
  static constexpr const char* CLOSE_BUTTON = "btnNoticeClose";
  static constexpr const char* CONFIRM_BUTTON = "btnNoticeConfirm";
  static constexpr const char* CANCEL_BUTTON = "btnNoticeCancel";

  // One-button notice with the caption "ok_title". Without the template the message is logged and
  // okAction runs at once, as the button would.
  static void CreateAndPopYes(const std::string& info, std::function<void()> okAction);
  static void CreateAndPopYes(const std::string& info, std::function<void()> okAction, const std::string& button);
  // Two-button notice; without the template it is logged and noAction runs (nothing was agreed).
  static void CreateAndPopYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                                std::function<void()> okAction, std::function<void()> noAction);
  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> ndYesNoParent;  // the two-button layout
  engine::Handle<engine::GameObject> ndYesParent;    // the one-button layout
  engine::Handle<engine::Text> lbYes;
  engine::Handle<engine::Text> lbNo;
  engine::Handle<engine::Text> lbOk;
  engine::Handle<engine::Text> lbTitle;  // left as the template has it
  engine::Handle<engine::Text> lbInfo;
  engine::Handle<engine::GameObject> ndClose;

  std::function<void()> okCallback;
  std::function<void()> noCallback;

  void InitWithYes(const std::string& info, std::function<void()> okAction, const std::string& button);
  void InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                     std::function<void()> okAction, std::function<void()> noAction);
  void Popup();
  // Closes the dialog only (destroying this component); the handlers run the actions.
  void Close();

  // Button handlers: the button sound, Close, then okCallback (or noCallback for cancel).
  void OkClicked();
  void ConfirmClicked();
  void CloseClicked();
  void CancelClicked();

 private:
  void CloseThen(std::function<void()> NoticeComponent::*action);
};

}  // namespace brevo
