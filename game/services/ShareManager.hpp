#pragma once
// Sharing, e-mail and the store page, each handed to the SDK as it is.
#include "game/frame/PersistentSingleton.hpp"

#include <string>

namespace brevo {

class ShareManager : public PersistentSingleton<ShareManager> {
 public:
  void Share(const std::string& fileName, const std::string& message);
  void SendEmail(const std::string& address, const std::string& title, const std::string& body);
  void OpenMarket(const std::string& packageName);
};

}  // namespace brevo
