#include "game/services/AppsMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Quality.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/Injected.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AppPlayerMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/HttpManager.hpp"
#include "game/services/IRewardVideoGate.hpp"
#include "game/services/ServerCfg.hpp"

#include <algorithm>
#include <cctype>
#include <random>

namespace brevo {
namespace {

constexpr int LEAST_COUNT_START = 10000;
// The answer is logged for diagnosis; a server must not be able to flood the log or forge lines.
constexpr std::size_t MAX_LOGGED_ANSWER = 4096;
// Kindral is drawn without multisampling; the family's other games use 4x.
constexpr int KINDRAL_ANTI_ALIASING = 0;
constexpr int DEFAULT_ANTI_ALIASING = 4;

constexpr const char* LONG_INTERVAL_PREFIXES[] = {"Olbrant", "Ferrovin"};
constexpr const char* DEFAULT_INTERVAL_PREFIXES[] = {
    "Taverly", "Mesquin", "Quenzel", "Wispor", "Durmalo", "Helvash", "Namplet", "Gandret", "Ombrisk",
    "Vellast", "Strevik", "Arnolt",  "Brevo",  "Sorbenne", "Yorvel", "Malvict", "Zintar"};

std::string ForLog(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < MAX_LOGGED_ANSWER; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 && c != '\t') {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > MAX_LOGGED_ANSWER) out += fmt::format("...({} bytes)", text.size());
  return out;
}

// The built-in address names a host under the reserved domain "example", which never resolves:
// asking it would only cost a name look-up and a warning on every start.
bool IsPlaceholderAddress(const std::string& url) {
  const auto scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  std::string host = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (host.empty() || host.front() == '[') return false;  // an IPv6 literal is a real address
  host = host.substr(0, host.find(':'));
  if (!host.empty() && host.back() == '.') host.pop_back();
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string reserved = "example";
  return host == reserved || (host.size() > reserved.size() && host.ends_with("." + reserved));
}

}  // namespace

void AppsMan::Init() {
  if (inited) {
    engine::Log::Warn("AppsMan Init called again; ignored");
    return;
  }
  inited = true;
  UpdateAdsInterval();
  AdsManager::Instance()->Init(AppState::Instance()->DefaultAdsInterval);
  promCfgs.emplace_back(AppName::Malvict, "icon_18", "icon_1", "malvict_title", 9);
  promCfgs.emplace_back(AppName::Arnolt, "icon_14", "icon_14", "arnolt_title", 9);
  promCfgs.emplace_back(AppName::Helvash, "icon_7", "icon_7", "fruits_title", 9);
  promCfgs.emplace_back(AppName::Kindral, "icon_15", "icon_15", "kindral_name", 12);
  AnalyseManager::Instance()->TrackLoginEvent();
  RequestServerCfg();
}

void AppsMan::SelectApp(AppName app) {
  OnAppExited(currentApp);
  currentApp = app;
  OnAppEntered(app);
  if (app == AppName::None) {
    AppState::Instance()->GamePrefix = "";
    AppState::Instance()->ScenePrefix = "";
    AppState::Instance()->CurrentGameName = "None";
    AdsManager::Instance()->SetAdInterval(GetAdsInterval(AppName::Quenzel));
    return;
  }
  ++playedCountMap[app];
  const std::string prefix = AppPrefix(app);
  AppState::Instance()->GamePrefix = prefix + "/";
  AppState::Instance()->ScenePrefix = prefix + "_";
  AppState::Instance()->CurrentGameName = prefix;
  AdsManager::Instance()->SetAdInterval(GetAdsInterval(app));
  ++currentPlayCount;
  AnalyseManager::Instance()->TrackEvent("Common_EnterGame", {{"name", prefix}}, true);
}

void AppsMan::OnAppExited(AppName app) {
  if (AudioPlayer::Instance()->IsMusicPlaying()) AudioPlayer::Instance()->StopMusics();
  if (app == AppName::Kindral) engine::Quality::Get().SetAntiAliasing(DEFAULT_ANTI_ALIASING);
}

void AppsMan::OnAppEntered(AppName app) {
  if (app == AppName::Kindral) engine::Quality::Get().SetAntiAliasing(KINDRAL_ANTI_ALIASING);
  AppPlayerMan::Instance()->SetPlayed(app);
}

int AppsMan::GetAdsInterval(AppName app) const {
  const auto it = adsIntervalMap.find(AppPrefix(app));
  return it == adsIntervalMap.end() ? AppState::Instance()->DefaultAdsInterval : it->second;
}

void AppsMan::UpdateAdsInterval() {
  for (const char* prefix : LONG_INTERVAL_PREFIXES) adsIntervalMap[prefix] = AppState::Instance()->LongAdsInterval;
  for (const char* prefix : DEFAULT_INTERVAL_PREFIXES) adsIntervalMap[prefix] = AppState::Instance()->DefaultAdsInterval;
}

int AppsMan::PlayedCount(AppName app) const {
  const auto it = playedCountMap.find(app);
  return it == playedCountMap.end() ? 0 : it->second;
}

PromCfg AppsMan::GetRandomPromCfg(AppName excludeAppName) const {
  int least = LEAST_COUNT_START;
  for (const auto& cfg : promCfgs) {
    if (cfg.name != excludeAppName) least = std::min(least, PlayedCount(cfg.name));
  }
  int best = 0;
  for (const auto& cfg : promCfgs) {
    if (cfg.name != excludeAppName && PlayedCount(cfg.name) == least) best = std::max(best, cfg.priority);
  }
  std::vector<const PromCfg*> finalists;
  for (const auto& cfg : promCfgs) {
    if (cfg.name != excludeAppName && PlayedCount(cfg.name) == least && cfg.priority == best) finalists.push_back(&cfg);
  }
  if (finalists.empty()) {
    engine::Log::Warn("GetRandomPromCfg found no game to promote, excluded:{}", AppPrefix(excludeAppName));
    return promCfgs.empty() ? PromCfg(AppName::None, "", "", "", 0) : promCfgs.front();
  }
  std::uniform_int_distribution<std::size_t> pick(0, finalists.size() - 1);
  return *finalists[pick(engine::Engine::Get().random())];
}

void AppsMan::LogAppAction(const std::string& actionName, AppName app) {
  AnalyseManager::Instance()->TrackEvent(actionName, {{"name", AppPrefix(app)}}, true);
}

void AppsMan::FlushTrackLog() {
  if (currentPlayCount == 0) return;
  AnalyseManager::Instance()->TrackEvent("Common_PlayCount", {{"count", std::to_string(currentPlayCount)}}, true);
  currentPlayCount = 0;
}

void AppsMan::RequestServerCfg() {
  if (IsPlaceholderAddress(AppState::Instance()->UnionAdsUrl)) {
    engine::Log::Info("RequestServerCfg skipped: no server address set ({} is a placeholder)", AppState::Instance()->UnionAdsUrl);
    return;
  }
  engine::Log::Info("RequestServerCfg");
  serverCfgPending = true;
  engine::Handle<AppsMan> self(this);
  HttpManager::Instance()->DoGetJson(AppState::Instance()->UnionAdsUrl, [self](bool ok, const std::string& text) {
    if (AppsMan* m = self.Get()) m->OnServerResponse(ok, text);
  });
}

// A failed or unreadable answer leaves every interval as it was; there is no retry.
void AppsMan::OnServerResponse(bool ok, const std::string& text) {
  serverCfgPending = false;
  if (!ok) {
    engine::Log::Warn("Server Response:{}", ForLog(text));
    return;
  }
  engine::Log::Info("Server Response:{}", ForLog(text));
  std::string error;
  const auto cfg = ServerCfg::Parse(text, error);
  if (!cfg) {
    engine::Log::Warn("Server config unreadable ({}), intervals unchanged", error);
    return;
  }
  if (cfg->longInterval > 0) AppState::Instance()->LongAdsInterval = cfg->longInterval;
  if (cfg->shortInterval > 0) AppState::Instance()->DefaultAdsInterval = cfg->shortInterval;
  if (cfg->union3) {
    AppState::Instance()->IsUnion = true;
    engine::KeyValueStore::Get().SetInt("is_union", 1);
  }
  AppState::Instance()->NoUnion = cfg->noUnion3;
  UpdateAdsInterval();
}

int AppsMan::GetDiamonds() const {
  return currentApp == AppName::Brevo ? PlayerMan::Instance()->GetDiamonds() : 0;
}

void AppsMan::CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool)> resultAction) {
  if (currentApp != AppName::Brevo) return;
  IRewardVideoGate* gate = Injected<IRewardVideoGate>::Find();
  if (!gate) {
    // A set-up fault, not the player's: the request is answered as an unwatched video.
    engine::Log::Error("AppsMan no reward video gate installed, video refused: {}", rewardName);
    if (resultAction) resultAction(false);
    return;
  }
  gate->CheckAndShowRewardVideo(rewardName, std::move(resultAction));
}

bool AppsMan::IsChinese() {
  const std::string language = engine::Device::SystemLanguage();
  return language == "ChineseSimplified" || language == "ChineseTraditional" || language == "Chinese";
}

}  // namespace brevo
