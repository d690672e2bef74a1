#include "game/bridge/RecordingSdk.hpp"

#include "game/bridge/NativeBridge.hpp"

#include <memory>

namespace brevo {

RecordingSdk& RecordingSdk::Install() {
  auto sdk = std::make_unique<RecordingSdk>();
  RecordingSdk& ref = *sdk;
  NativeBridge::Get().Install(std::move(sdk));
  return ref;
}

void RecordingSdk::Call(const std::string& method, const SdkArgs& args) { Record(SdkCall::Kind::Void, method, args); }

std::int32_t RecordingSdk::CallInt(const std::string& method, const SdkArgs& args) {
  Record(SdkCall::Kind::Int, method, args);
  auto it = ints_.find(method);
  return it == ints_.end() ? 0 : it->second;
}

std::string RecordingSdk::CallStr(const std::string& method, const SdkArgs& args) {
  Record(SdkCall::Kind::Str, method, args);
  auto it = strs_.find(method);
  return it == strs_.end() ? "" : it->second;
}

void RecordingSdk::Record(SdkCall::Kind kind, const std::string& method, const SdkArgs& args) {
  calls_.push_back({kind, method, args});
  if (auto it = scripts_.find(method); it != scripts_.end()) {
    for (const auto& [cbMethod, payload] : it->second) SendCallback(cbMethod, payload);
  }
}

std::vector<SdkCall> RecordingSdk::CallsTo(const std::string& method) const {
  std::vector<SdkCall> out;
  for (const SdkCall& c : calls_) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

std::vector<std::string> RecordingSdk::Methods() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const SdkCall& c : calls_) out.push_back(c.method);
  return out;
}

}  // namespace brevo
