// What comes in from the SDK, picked by the first byte: the callback payloads the game reads
// (SdkPayload through the advert return infos), and the desktop SDK's own inputs: its remote
// configuration file, the analytics parameters it appends to its log (each line it writes must
// stay JSON) and its notifications file. The desktop SDK writes only into the scratch folder.
#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/platform/DataDir.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/bridge/DesktopNotifications.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/bridge/SdkPayload.hpp"
#include "game/services/AdReturnInfo.hpp"

#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using brevo::DesktopSdk;

void Payload(const std::string& text) {
  (void)brevo::InterstitialReturnInfo::FromPayload(text);
  (void)brevo::VideoReturnInfo::FromPayload(text);
  const brevo::SdkPayload payload = brevo::SdkPayload::Parse(text, "fuzz");
  if (!payload.valid() && (payload.Has("isSkipped") || payload.GetBool("isSkipped"))) {
    brevo::fuzz::Fail("an unreadable payload has members", text);
  }
}

void RemoteConfig(const std::string& text) {
  brevo::fuzz::WriteFile(engine::DataDir::File(brevo::DesktopSdkSettings{}.remoteConfigFile), text);
  DesktopSdk sdk;
  (void)sdk.CallInt("isRemoteConfigReady", {});
  for (const char* key : {"union3", "noUnion3", "longInterval", "", "a"}) (void)sdk.CallStr("getRemoteConfig", {std::string(key)});
}

void Analytics(const std::string& text) {
  const fs::path file = engine::DataDir::File(DesktopSdk::ANALYTICS_FILE);
  std::error_code ec;
  fs::remove(file, ec);
  {
    DesktopSdk sdk;
    sdk.Call("trackEvent", {std::string("fuzz"), text});
    sdk.Call("trackEvent", {text, std::string("{}")});
  }
  std::ifstream in(file, std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    try {
      (void)engine::ParseJson(line);
    } catch (const nlohmann::json::exception& e) {
      brevo::fuzz::Fail("the analytics log got a line that is not JSON", line + "\n" + e.what());
    }
  }
  if (lines != 2) brevo::fuzz::Fail("the analytics log lost or split an event", text);
}

void Notifications(const std::string& text) {
  const std::string file = engine::DataDir::File(DesktopSdk::NOTIFICATIONS_FILE);
  std::error_code ec;
  fs::remove(file + ".broken", ec);
  brevo::fuzz::WriteFile(file, text);
  brevo::DesktopNotifications notifications(file);
  (void)notifications.Load();
  notifications.Schedule(60, "text", "title", 1);
  const nlohmann::ordered_json after = notifications.Load();
  if (!after.is_array() || after.empty()) brevo::fuzz::Fail("a scheduled notification was not kept", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietAtFixedTime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::unique_ptr<engine::Engine> ENGINE = [] {
    engine::DataDir::Set((brevo::fuzz::ScratchDir() / "data").string());
    return std::make_unique<engine::Engine>();
  }();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: Payload(text); break;
    case 1: RemoteConfig(text); break;
    case 2: Analytics(text); break;
    default: Notifications(text); break;
  }
  return 0;
}
