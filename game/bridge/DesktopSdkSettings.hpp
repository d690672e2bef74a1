#pragma once
// How the desktop stand-in for the native SDK behaves. The app fills it from its command line
// (--ads, --ad-seconds) and settings file; a default-constructed one is what tests and tools get.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevo {

enum class AdReadiness {
  Always,  // every readiness query answers yes
  Never,   // every query answers no; a show anyway ends at once as not watched
  // Each kind of advert (interstitial, rewarded video) loads one at a time, and whether the load
  // worked is drawn from a generator seeded with adSeed. That answer holds for the advert's whole
  // cycle: a loaded advert stays ready until it is shown, a failed load until it is tried again.
  Random,
};

struct DesktopSdkSettings {
  AdReadiness ads = AdReadiness::Always;
  std::uint32_t adSeed = 1;
  // How long an interstitial stays up and how long a rewarded video runs, in unscaled seconds.
  float adSeconds = 3.0f;
  // With random readiness, a failed load is tried again after this many seconds of frame time.
  float adReloadSeconds = 5.0f;
  // Tablet answer; unset means: decide from the window's aspect ratio.
  std::optional<bool> isPad;
  bool notchScreen = false;
  // Whether e-mail and the store page may start external programs (xdg-open). Off by default so
  // that tests and tools never open anything; the app turns it on.
  bool launchExternal = false;
  // The store page of a package is this prefix followed by the package name.
  std::string storeUrlPrefix = "market://details?id=";
  // Remote configuration values: a JSON object in this file of the data folder.
  std::string remoteConfigFile = "remote_config.json";

  // "always", "never" or "random"; nullopt for anything else.
  static std::optional<AdReadiness> ParseAdReadiness(std::string_view text);
};

}  // namespace brevo
