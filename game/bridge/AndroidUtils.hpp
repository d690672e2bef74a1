#pragma once
// Minimal until its own work lands: calls into the native SDK by method name.
#include "game/frame/PersistentSingleton.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace brevo {

using SdkArg = std::variant<std::string, std::int32_t>;
using SdkArgs = std::vector<SdkArg>;

class AndroidUtils : public PersistentSingleton<AndroidUtils> {
 public:
  void CallStatic(const std::string& method, const SdkArgs& args = {});
  int CallStaticReturnInt(const std::string& method, const SdkArgs& args = {});
  std::string CallStaticReturnStr(const std::string& method, const SdkArgs& args = {});
};

}  // namespace brevo
