#pragma once
// Where in the game an interstitial is requested. Each place keeps its own minimum interval.
#include <cstdint>

namespace brevo {

enum class AdsPlace : std::int32_t {
  Pass = 1,
  Home = 2,
  BackGround = 3,
  Refresh = 4,
};

inline constexpr int ADS_PLACE_COUNT = 4;

}  // namespace brevo
