#pragma once
// A native SDK for tests: records every call (kind, method, arguments) in order, answers queries
// from a script (0 and "" unless told otherwise), and sends scripted callbacks when a method is
// called, or on demand, through the same queue a device's callbacks take.
#include "game/bridge/INativeSdk.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brevo {

struct SdkCall {
  enum class Kind { Void, Int, Str };
  Kind kind = Kind::Void;
  std::string method;
  SdkArgs args;
  bool operator==(const SdkCall&) const = default;
};

class RecordingSdk : public INativeSdk {
 public:
  using Callback = std::pair<std::string, std::string>;  // method, payload

  // Creates a fake, makes it the current engine's SDK and returns it (it lives with the engine).
  static RecordingSdk& Install();

  void Call(const std::string& method, const SdkArgs& args) override;
  std::int32_t CallInt(const std::string& method, const SdkArgs& args) override;
  std::string CallStr(const std::string& method, const SdkArgs& args) override;

  void SetInt(const std::string& method, std::int32_t answer) { ints_[method] = answer; }
  void SetStr(const std::string& method, std::string answer) { strs_[method] = std::move(answer); }
  // Every later call of `method` sends these callbacks, in order.
  void OnCall(const std::string& method, std::vector<Callback> callbacks) { scripts_[method] = std::move(callbacks); }
  // Sends one callback now (it is delivered in a later frame).
  void Send(const std::string& method, const std::string& payload = "") { SendCallback(method, payload); }

  const std::vector<SdkCall>& calls() const { return calls_; }
  std::vector<SdkCall> CallsTo(const std::string& method) const;
  // The methods called, in order.
  std::vector<std::string> Methods() const;
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(SdkCall::Kind kind, const std::string& method, const SdkArgs& args);

  std::vector<SdkCall> calls_;
  std::map<std::string, std::int32_t> ints_;
  std::map<std::string, std::string> strs_;
  std::map<std::string, std::vector<Callback>> scripts_;
};

}  // namespace brevo
