#include "game/bridge/AndroidUtils.hpp"

#include "game/bridge/NativeBridge.hpp"

namespace brevo {

void AndroidUtils::SingletonInit() { javaClass_ = JAVA_CLASS; }

void AndroidUtils::CallStatic(const std::string& method, const SdkArgs& args) {
  NativeBridge::Get().Sdk().Call(method, args);
}

int AndroidUtils::CallStaticReturnInt(const std::string& method, const SdkArgs& args) {
  return NativeBridge::Get().Sdk().CallInt(method, args);
}

std::string AndroidUtils::CallStaticReturnStr(const std::string& method, const SdkArgs& args) {
  return NativeBridge::Get().Sdk().CallStr(method, args);
}

void AndroidUtils::SetSdk(std::unique_ptr<INativeSdk> sdk) { NativeBridge::Get().Install(std::move(sdk)); }

}  // namespace brevo
