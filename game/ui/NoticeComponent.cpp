#include "game/ui/NoticeComponent.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"

namespace brevo {

void NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction) {
  CreateAndPopYes(info, std::move(okAction), engine::Localization::Get().Translate("ok_title"));
}

void NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction,
                                      const std::string& button) {
  engine::Log::Info("NoticeComponent info:{} button:{}", info, button);
  if (okAction) okAction();
}

}  // namespace brevo
