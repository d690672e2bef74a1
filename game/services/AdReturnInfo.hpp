#pragma once
// What the SDK reports at the end of an interstitial and of a rewarded video, read from the
// callbacks' JSON payloads (missing members read as "" and false).
#include <string>
#include <string_view>

namespace brevo {

struct InterstitialReturnInfo {
  std::string channelName;
  static InterstitialReturnInfo FromPayload(std::string_view payload);
};

struct VideoReturnInfo {
  bool isSkipped = false;
  static VideoReturnInfo FromPayload(std::string_view payload);
};

}  // namespace brevo
