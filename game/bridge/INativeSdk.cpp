#include "game/bridge/INativeSdk.hpp"

#include "engine/core/Log.hpp"

namespace brevo {

void INativeSdk::SendCallback(const std::string& method, const std::string& payload) {
  if (!sink_) {
    engine::Log::Warn("native callback dropped, no bridge attached: {}", method);
    return;
  }
  sink_->Post({NATIVE_CALLBACK_OBJECT, method, payload});
}

bool SdkArgString(const SdkArgs& args, std::size_t index, std::string& out) {
  if (index >= args.size()) return false;
  const auto* s = std::get_if<std::string>(&args[index]);
  if (!s) return false;
  out = *s;
  return true;
}

bool SdkArgInt(const SdkArgs& args, std::size_t index, std::int32_t& out) {
  if (index >= args.size()) return false;
  const auto* i = std::get_if<std::int32_t>(&args[index]);
  if (!i) return false;
  out = *i;
  return true;
}

std::string DescribeSdkArgs(const SdkArgs& args) {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    if (const auto* s = std::get_if<std::string>(&args[i])) {
      text += "\"" + *s + "\"";
    } else {
      text += std::to_string(std::get<std::int32_t>(args[i]));
    }
  }
  return text + ")";
}

}  // namespace brevo
