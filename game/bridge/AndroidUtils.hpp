#pragma once
// Calls into the native SDK by method name and an ordered argument list. Every call goes to the
// active SDK of the bridge: the Java class on a device, the desktop stand-in or a test's recording
// fake elsewhere. Integer answers mean yes when > 0.
#include "game/bridge/INativeSdk.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace brevo {

class AndroidUtils : public PersistentSingleton<AndroidUtils> {
 public:
  static constexpr const char* JAVA_CLASS = "com.kelvaro.mirokit.MirokitJNIBridge";

  void SingletonInit() override;

  void CallStatic(const std::string& method, const SdkArgs& args = {});
  int CallStaticReturnInt(const std::string& method, const SdkArgs& args = {});
  std::string CallStaticReturnStr(const std::string& method, const SdkArgs& args = {});

  // Installs the SDK every call goes to, for the current engine (the app's configured desktop SDK,
  // a test's fake).
  static void SetSdk(std::unique_ptr<INativeSdk> sdk);
  static void SetSdkForTests(std::unique_ptr<INativeSdk> sdk) { SetSdk(std::move(sdk)); }

  // The class the calls are addressed to.
  const std::string& javaClass() const { return javaClass_; }

 private:
  std::string javaClass_;
};

}  // namespace brevo
