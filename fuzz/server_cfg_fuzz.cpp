// The server configuration answer as AppsMan reads it: ServerCfg::Parse on the body. Whatever the
// body, the intervals it gives stay within the range the game accepts.
#include "fuzz/FuzzSupport.hpp"
#include "game/services/ServerCfg.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = brevo::fuzz::Text(data, size);
  std::string error;
  const auto cfg = brevo::ServerCfg::Parse(text, error);
  if (!cfg) {
    if (error.empty()) brevo::fuzz::Fail("an unreadable answer without a reason", text);
    return 0;
  }
  for (int interval : {cfg->longInterval, cfg->shortInterval}) {
    if (interval < 0 || interval > brevo::ServerCfg::MAX_INTERVAL_SECONDS) {
      brevo::fuzz::Fail("an interval out of range was taken", text);
    }
  }
  return 0;
}
