#pragma once
// What the game needs from the native SDK: static calls by method name with an ordered list of
// string and 32-bit integer arguments, and callbacks sent back as (method, payload) messages to the
// scene object "NativeCallBack". The Android build talks to the Java class; the desktop build and
// the tests plug in their own implementations.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace brevo {

using SdkArg = std::variant<std::string, std::int32_t>;
using SdkArgs = std::vector<SdkArg>;

// The scene object every SDK callback is addressed to.
inline constexpr const char* NATIVE_CALLBACK_OBJECT = "NativeCallBack";

// A callback from the SDK, waiting to be delivered on the main thread.
struct NativeMessage {
  std::string objectName;
  std::string method;
  std::string payload;
};

// Where an SDK drops its callbacks. Posting never delivers: delivery happens in a later frame.
class INativeMessageSink {
 public:
  virtual ~INativeMessageSink() = default;
  virtual void Post(NativeMessage message) = 0;
};

class INativeSdk {
 public:
  virtual ~INativeSdk() = default;

  virtual void Call(const std::string& method, const SdkArgs& args) = 0;
  virtual std::int32_t CallInt(const std::string& method, const SdkArgs& args) = 0;
  virtual std::string CallStr(const std::string& method, const SdkArgs& args) = 0;

  // Once per frame on the main thread, with the unscaled frame time: an SDK that simulates
  // something (advert panels, a shake) moves it on here.
  virtual void Update(float /*unscaledDt*/) {}

  // The bridge hands the SDK its message sink when it installs it.
  void Attach(INativeMessageSink* sink) { sink_ = sink; }

 protected:
  // Sends a callback to "NativeCallBack"; dropped (with a warning) when no bridge is attached.
  void SendCallback(const std::string& method, const std::string& payload = "");

 private:
  INativeMessageSink* sink_ = nullptr;
};

// Readers for one argument of a call; false when it is missing or of the other type.
bool SdkArgString(const SdkArgs& args, std::size_t index, std::string& out);
bool SdkArgInt(const SdkArgs& args, std::size_t index, std::int32_t& out);
// The arguments as text for log lines: ("a", 3).
std::string DescribeSdkArgs(const SdkArgs& args);

}  // namespace brevo
