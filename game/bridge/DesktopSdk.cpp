#include "game/bridge/DesktopSdk.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DataDir.hpp"
#include "engine/platform/Device.hpp"
#include "game/bridge/NativeBridge.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brevo {

namespace {

// A full-screen advert covers the game as it does on a phone: while it is up game time stands
// still and no touch reaches the game beneath it.
void CoverGame(engine::Engine& engine, bool covered) {
  if (covered) {
    engine.HoldPause(DesktopSdk::ADVERT_PAUSE);
    engine.Service<engine::Input>().SetCaptured(true);
    return;
  }
  engine.ReleasePause(DesktopSdk::ADVERT_PAUSE);
  if (engine::Input* input = engine.FindService<engine::Input>()) input->SetCaptured(false);
}

// Vibrations as shakes: how long and how strong.
constexpr float SHORT_SHAKE_SECONDS = 0.15f;
constexpr float LONG_SHAKE_SECONDS = 0.5f;
constexpr float FULL_SHAKE = 1.0f;
constexpr float LIGHT_SHAKE = 0.4f;

ProcessLauncher ChooseLauncher(const DesktopSdkSettings& settings, ProcessLauncher injected) {
  if (injected) return injected;
  if (!settings.launchExternal) return {};
  // A page starts no programs: the address the opener would be given opens as a link.
  if constexpr (engine::Browser::IN_BROWSER) {
    return [](const std::vector<std::string>& argv) { return argv.size() >= 2 && engine::Browser::OpenLink(argv.back()); };
  }
  return &DesktopLauncher::SpawnDetached;
}

// "2026-12-22 20:51:00.123" of the local clock.
std::string LocalTimeText() {
  const std::int64_t millis = engine::Clock::NowLocalMillis();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);  // local-clock values are already shifted into local time
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  char withMillis[40];
  std::snprintf(withMillis, sizeof withMillis, "%s.%03d", text, static_cast<int>(millis % 1000));
  return withMillis;
}
}  // namespace

std::optional<AdReadiness> DesktopSdkSettings::ParseAdReadiness(std::string_view text) {
  if (text == "always") return AdReadiness::Always;
  if (text == "never") return AdReadiness::Never;
  if (text == "random") return AdReadiness::Random;
  return std::nullopt;
}

DesktopSdk::DesktopSdk(DesktopSdkSettings settings, ProcessLauncher launcher)
    : settings_(std::move(settings)),
      launcher_(ChooseLauncher(settings_, std::move(launcher))),
      readinessRandom_(settings_.adSeed) {}

DesktopSdk::~DesktopSdk() {
  // Replaced or torn down with a panel up: the game must not stay frozen under an advert that is gone.
  engine::Engine* e = engine::Engine::TryGet();
  if (e && panel_) CoverGame(*e, false);
}

DesktopSdk* DesktopSdk::Active() { return dynamic_cast<DesktopSdk*>(&NativeBridge::Get().Sdk()); }

void DesktopSdk::Call(const std::string& method, const SdkArgs& args) { Dispatch(method, args); }

std::int32_t DesktopSdk::CallInt(const std::string& method, const SdkArgs& args) {
  return Dispatch(method, args).number;
}

std::string DesktopSdk::CallStr(const std::string& method, const SdkArgs& args) { return Dispatch(method, args).text; }

DesktopSdk::Answer DesktopSdk::Dispatch(const std::string& method, const SdkArgs& args) {
  std::string a, b, c;
  std::int32_t n = 0, m = 0;
  const auto str = [&](std::size_t i, std::string& out) { return SdkArgString(args, i, out); };
  const auto num = [&](std::size_t i, std::int32_t& out) { return SdkArgInt(args, i, out); };
  const auto yes = [](bool v) { return Answer{v ? 1 : 0, {}}; };
  const auto badArgs = [&] {
    engine::Log::Warn("DesktopSdk bad arguments for {}: {}", method, DescribeSdkArgs(args));
    return Answer{};
  };

  if (method == "trackLogin") {
    TrackEvent("login", "{}");
    return {};
  }
  if (method == "trackEvent") {
    if (!str(0, a) || !str(1, b)) return badArgs();
    TrackEvent(a, b);
    return {};
  }
  if (method == "showBannerAd" || method == "removeBannerAd") {
    if (!str(0, a)) return badArgs();
    bannerShown_ = method == "showBannerAd";
    return {};
  }
  if (method == "isShowBannerAd") return yes(bannerShown_);
  if (method == "isInterstitialAdReady") return yes(AdReady(interstitialSlot_));
  if (method == "isRewardVideoReady") return yes(AdReady(videoSlot_));
  if (method == "showInterstitalAd") {
    ShowInterstitial();
    return {};
  }
  if (method == "showRewardVideoAd") {
    ShowRewardVideo();
    return {};
  }
  if (method == "showNativeAd") {
    if (!str(0, a) || !num(1, n) || !num(2, m)) return badArgs();
    nativeShown_ = true;
    nativeX_ = std::max(0, n);
    nativeY_ = std::max(0, m);
    return {};
  }
  if (method == "removeNativeAd") {
    if (!str(0, a)) return badArgs();
    nativeShown_ = false;
    return {};
  }
  if (method == "isShowNativeAd") return yes(nativeShown_);
  if (method == "vibrateShort" || method == "vibrateLong") {
    const bool isLong = method == "vibrateLong";
    Vibrate(isLong ? LONG_SHAKE_SECONDS : SHORT_SHAKE_SECONDS, FULL_SHAKE, isLong ? "long" : "short");
    return {};
  }
  if (method == "vibrate") {
    if (!str(0, a)) return badArgs();
    Vibrate(SHORT_SHAKE_SECONDS, a == "light" ? LIGHT_SHAKE : FULL_SHAKE, a);
    return {};
  }
  if (method == "scheduleNotification") {
    if (!num(0, n) || !str(1, a) || !str(2, b) || !num(3, m)) return badArgs();
    DesktopNotifications(engine::DataDir::File(NOTIFICATIONS_FILE)).Schedule(n, a, b, m);
    return {};
  }
  if (method == "unscheduleNotification") {
    DesktopNotifications(engine::DataDir::File(NOTIFICATIONS_FILE)).Unschedule();
    return {};
  }
  if (method == "launchAppReview") {
    ++reviewPrompts_;
    engine::Log::Info("DesktopSdk review prompt");
    return {};
  }
  if (method == "isRemoteConfigReady") {
    LoadRemoteConfig();
    return yes(remoteConfig_.has_value());
  }
  if (method == "getRemoteConfig") return str(0, a) ? Answer{0, RemoteValue(a)} : badArgs();
  if (method == "sendEmail") {
    if (!str(0, a) || !str(1, b) || !str(2, c)) return badArgs();
    launcher_.SendEmail(a, b, c);
    return {};
  }
  if (method == "systemShare") {
    if (!str(0, a) || !str(1, b)) return badArgs();
    engine::Log::Info("DesktopSdk share {}: {}", a, b);
    return {};
  }
  if (method == "openApplicationMarket") {
    if (!str(0, a)) return badArgs();
    launcher_.OpenUrl(settings_.storeUrlPrefix + DesktopLauncher::PercentEncode(a));
    return {};
  }
  if (method == "isNotchScreen") return yes(settings_.notchScreen);
  if (method == "isPad") return yes(IsPad());
  if (method == "getVersion") return {0, BREVO_VERSION};
  engine::Log::Warn("DesktopSdk unknown method {}{}", method, DescribeSdkArgs(args));
  return {};
}

bool DesktopSdk::AdReady(AdSlot& slot) {
  switch (settings_.ads) {
    case AdReadiness::Always: return true;
    case AdReadiness::Never: return false;
    case AdReadiness::Random:
      // Callers ask before they show, some twice: every answer of one cycle must agree, or a
      // request would be dropped between the two.
      if (!slot.ready) {
        slot.ready = (readinessRandom_() & 1u) != 0;
        slot.reloadIn = settings_.adReloadSeconds;
      }
      return *slot.ready;
  }
  return false;
}

bool DesktopSdk::TakeAd(AdSlot& slot) {
  if (panel_ || !AdReady(slot)) return false;
  slot.ready.reset();  // the next advert loads when it is next asked for
  return true;
}

void DesktopSdk::ReloadFailed(AdSlot& slot, float unscaledDt) {
  if (!slot.ready || *slot.ready) return;
  slot.reloadIn -= std::max(0.0f, unscaledDt);
  if (slot.reloadIn <= 0.0f) slot.ready.reset();
}

void DesktopSdk::ShowInterstitial() {
  if (!TakeAd(interstitialSlot_)) {
    // A device answers every show; one that cannot run ends at once.
    engine::Log::Warn("DesktopSdk no interstitial to show");
    SendCallback("onInterstitialAdFinished", nlohmann::json{{"channelName", CHANNEL_NAME}}.dump());
    return;
  }
  OpenPanel(DesktopAdPanel::Kind::Interstitial);
  SendCallback("onShowInterstitialAdStart");
}

void DesktopSdk::ShowRewardVideo() {
  if (!TakeAd(videoSlot_)) {
    engine::Log::Warn("DesktopSdk no rewarded video to show");
    SendCallback("onShowVideoAdBegin");
    SendCallback("onVideoAdFinished", nlohmann::json{{"isSkipped", true}}.dump());
    SendCallback("onShowVideoAdEnd");
    return;
  }
  OpenPanel(DesktopAdPanel::Kind::RewardedVideo);
  SendCallback("onShowVideoAdBegin");
}

void DesktopSdk::OpenPanel(DesktopAdPanel::Kind kind) {
  panel_.emplace(kind, settings_.adSeconds);
  CoverGame(engine::Engine::Get(), true);
}

bool DesktopSdk::PressSkip() {
  if (!panel_ || !panel_->skippable() || panel_->finished()) return false;
  panel_->Skip();
  return true;
}

void DesktopSdk::Update(float unscaledDt) {
  shakeSecondsLeft_ = std::max(0.0f, shakeSecondsLeft_ - unscaledDt);
  ReloadFailed(interstitialSlot_, unscaledDt);
  ReloadFailed(videoSlot_, unscaledDt);
  if (panel_) {
    panel_->Update(unscaledDt);
    if (panel_->finished()) FinishPanel();
  }
  if (presenter_) presenter_(*this);
}

void DesktopSdk::FinishPanel() {
  const DesktopAdPanel done = *panel_;
  panel_.reset();
  CoverGame(engine::Engine::Get(), false);
  if (done.kind() == DesktopAdPanel::Kind::Interstitial) {
    SendCallback("onInterstitialAdFinished", nlohmann::json{{"channelName", CHANNEL_NAME}}.dump());
    return;
  }
  SendCallback("onVideoAdFinished", nlohmann::json{{"isSkipped", done.skipped()}}.dump());
  SendCallback("onShowVideoAdEnd");
}

void DesktopSdk::TrackEvent(const std::string& name, const std::string& paramsJson) {
  nlohmann::ordered_json line;
  line["event"] = name;
  try {
    line["params"] = engine::ParseJson<nlohmann::ordered_json>(paramsJson);
  } catch (const nlohmann::json::exception&) {
    // Kept as text so that nothing the game sent is lost.
    engine::Log::Warn("DesktopSdk analytics parameters of {} are not JSON: {}", name, paramsJson);
    line["params"] = paramsJson;
  }
  line["time"] = LocalTimeText();
  // A page keeps no growing files: its events go to the browser's console.
  if constexpr (engine::Browser::IN_BROWSER) {
    engine::Browser::Console("analytics " + line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return;
  }
  const std::string path = engine::DataDir::File(ANALYTICS_FILE);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out) engine::Log::Error("cannot append to analytics file {}", path);
}

void DesktopSdk::Vibrate(float seconds, float strength, const std::string& what) {
  engine::Log::Info("DesktopSdk vibrate {}", what);
  shakeSecondsLeft_ = seconds;
  shakeStrength_ = strength;
}

void DesktopSdk::LoadRemoteConfig() {
  if (remoteConfigTried_) return;
  remoteConfigTried_ = true;
  const std::string path = engine::DataDir::File(settings_.remoteConfigFile);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    engine::Log::Info("DesktopSdk no remote configuration at {}", path);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::json values = engine::ParseJson(text.str());
    if (!values.is_object()) {
      engine::Log::Error("remote configuration {} is not a JSON object, ignored", path);
      return;
    }
    remoteConfig_ = std::move(values);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error("remote configuration {} is broken, ignored: {}", path, e.what());
    return;
  }
  SendCallback("onRemoteConfigReceived");
}

std::string DesktopSdk::RemoteValue(const std::string& key) {
  LoadRemoteConfig();
  if (!remoteConfig_) return "";
  auto it = remoteConfig_->find(key);
  if (it == remoteConfig_->end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

bool DesktopSdk::IsPad() const {
  if (settings_.isPad) return *settings_.isPad;
  const float w = static_cast<float>(std::max(1, engine::Device::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, engine::Device::ScreenHeight()));
  return std::max(w, h) / std::min(w, h) < PAD_MAX_ASPECT;
}

}  // namespace brevo
