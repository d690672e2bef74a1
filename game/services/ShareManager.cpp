#include "game/services/ShareManager.hpp"

#include "game/bridge/AndroidUtils.hpp"

namespace brevo {

void ShareManager::Share(const std::string& fileName, const std::string& message) {
  AndroidUtils::Instance()->CallStatic("systemShare", {fileName, message});
}

void ShareManager::SendEmail(const std::string& address, const std::string& title, const std::string& body) {
  AndroidUtils::Instance()->CallStatic("sendEmail", {address, title, body});
}

void ShareManager::OpenMarket(const std::string& packageName) {
  AndroidUtils::Instance()->CallStatic("openApplicationMarket", {packageName});
}

}  // namespace brevo
