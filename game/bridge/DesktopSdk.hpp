#pragma once
// The native SDK as the desktop build simulates it. Adverts are panels (a banner strip, a timed
// full-screen interstitial, a rewarded video with countdown and skip button) kept as state for a
// presenter to draw; analytics are appended as JSON lines to "analytics.jsonl"; vibration is a
// short screen shake; notifications live in "notifications.json"; remote configuration comes
// from a JSON file; e-mail and the store page go through xdg-open. Every file is in the data folder.
// Callbacks follow the order a device sends them and arrive in later frames. While a full-screen
// panel is up the game's time stands still, as a phone stops the game under a full-screen advert;
// the panel itself counts down on the frame clock.
#include "game/bridge/DesktopAdPanel.hpp"
#include "game/bridge/DesktopLauncher.hpp"
#include "game/bridge/DesktopNotifications.hpp"
#include "game/bridge/DesktopSdkSettings.hpp"
#include "game/bridge/INativeSdk.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <random>
#include <string>

namespace brevo {

class DesktopSdk : public INativeSdk {
 public:
  // Below this ratio of the long to the short side of the window the device counts as a tablet.
  static constexpr float PAD_MAX_ASPECT = 1.7f;
  static constexpr const char* CHANNEL_NAME = "desktop";
  static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
  static constexpr const char* NOTIFICATIONS_FILE = "notifications.json";
  // The reason under which a full-screen panel holds the game's time still.
  static constexpr const char* ADVERT_PAUSE = "advert";

  // A launcher given here replaces the real one (tests record argument vectors with it).
  explicit DesktopSdk(DesktopSdkSettings settings = {}, ProcessLauncher launcher = {});
  ~DesktopSdk() override;
  DesktopSdk(const DesktopSdk&) = delete;
  DesktopSdk& operator=(const DesktopSdk&) = delete;

  // The current engine's SDK when it is the desktop one (for the presenter and the bot), else null.
  static DesktopSdk* Active();

  void Call(const std::string& method, const SdkArgs& args) override;
  std::int32_t CallInt(const std::string& method, const SdkArgs& args) override;
  std::string CallStr(const std::string& method, const SdkArgs& args) override;
  void Update(float unscaledDt) override;

  // What a presenter draws.
  const DesktopAdPanel* panel() const { return panel_ ? &*panel_ : nullptr; }
  bool bannerShown() const { return bannerShown_; }
  // The native slot ("showNativeAd" placement, x, y): shown or not, and where. x is the slot's
  // inset from the left and right edges, y how far its bottom stands above the banner's strip,
  // both in screen pixels.
  bool nativeShown() const { return nativeShown_; }
  int nativeX() const { return nativeX_; }
  int nativeY() const { return nativeY_; }
  // The screen shake of a vibration: its strength (1 full, "light" weaker) and time left.
  float shakeStrength() const { return shakeSecondsLeft_ > 0.0f ? shakeStrength_ : 0.0f; }
  float shakeSecondsLeft() const { return shakeSecondsLeft_; }
  int reviewPrompts() const { return reviewPrompts_; }
  // Called after every update with the current state, for whoever draws it.
  void SetPresenter(std::function<void(const DesktopSdk&)> presenter) { presenter_ = std::move(presenter); }

  // The panel's skip button, for the presenter, the bot and tests; false when nothing can be skipped.
  bool PressSkip();

  const DesktopSdkSettings& settings() const { return settings_; }

 private:
  struct Answer {
    std::int32_t number = 0;
    std::string text;
  };
  // One kind of advert's current cycle under random readiness: the answer drawn when it loaded
  // (none yet: the next query loads) and, after a failed load, the time until it is tried again.
  struct AdSlot {
    std::optional<bool> ready;
    float reloadIn = 0.0f;
  };

  Answer Dispatch(const std::string& method, const SdkArgs& args);

  bool AdReady(AdSlot& slot);
  // Whether an advert of the slot's kind can be shown now; a shown one is used up.
  bool TakeAd(AdSlot& slot);
  void ReloadFailed(AdSlot& slot, float unscaledDt);
  void ShowInterstitial();
  void ShowRewardVideo();
  void OpenPanel(DesktopAdPanel::Kind kind);
  void FinishPanel();
  void TrackEvent(const std::string& name, const std::string& paramsJson);
  void Vibrate(float seconds, float strength, const std::string& what);
  void LoadRemoteConfig();
  std::string RemoteValue(const std::string& key);
  bool IsPad() const;

  DesktopSdkSettings settings_;
  DesktopLauncher launcher_;
  std::mt19937 readinessRandom_;
  AdSlot interstitialSlot_;
  AdSlot videoSlot_;
  std::optional<DesktopAdPanel> panel_;
  bool bannerShown_ = false;
  bool nativeShown_ = false;
  int nativeX_ = 0;
  int nativeY_ = 0;
  float shakeSecondsLeft_ = 0.0f;
  float shakeStrength_ = 0.0f;
  int reviewPrompts_ = 0;
  // Remote configuration: read from its file when first asked for; the load sends
  // "onRemoteConfigReceived" as a device does once its fetch completes.
  bool remoteConfigTried_ = false;
  std::optional<nlohmann::json> remoteConfig_;
  std::function<void(const DesktopSdk&)> presenter_;
};

}  // namespace brevo
