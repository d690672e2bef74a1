#pragma once
// The notice dialog. Until its view lands it only logs the message and answers at once as if the
// player had pressed the button, so that callers can already rely on their callback.
#include "engine/core/Component.hpp"

#include <functional>
#include <string>

namespace brevo {

class NoticeComponent : public engine::Component {
 public:
  // One-button notice with the caption "ok_title"; okAction runs after the dialog has closed.
  static void CreateAndPopYes(const std::string& info, std::function<void()> okAction);
  static void CreateAndPopYes(const std::string& info, std::function<void()> okAction, const std::string& button);
};

}  // namespace brevo
