#pragma once
// The interstitial rationing state of one ad place.
#include <cstdint>

namespace brevo {

struct AdPlaceInfo {
  // Minimum time in milliseconds from this place's last interstitial to its next one.
  std::int32_t interval = 0;
  // Local-clock milliseconds of this place's last interstitial (its start, then its end).
  std::int64_t lastShowTime = 0;
};

}  // namespace brevo
