#include "game/bridge/AndroidUtils.hpp"

namespace brevo {

void AndroidUtils::CallStatic(const std::string&, const SdkArgs&) {}
int AndroidUtils::CallStaticReturnInt(const std::string&, const SdkArgs&) { return 0; }
std::string AndroidUtils::CallStaticReturnStr(const std::string&, const SdkArgs&) { return ""; }

}  // namespace brevo
