#include "game/services/AdReturnInfo.hpp"

#include "game/bridge/SdkPayload.hpp"

namespace brevo {

InterstitialReturnInfo InterstitialReturnInfo::FromPayload(std::string_view payload) {
  return {SdkPayload::Parse(payload, "onInterstitialAdFinished").GetString("channelName")};
}

VideoReturnInfo VideoReturnInfo::FromPayload(std::string_view payload) {
  return {SdkPayload::Parse(payload, "onVideoAdFinished").GetBool("isSkipped")};
}

}  // namespace brevo
