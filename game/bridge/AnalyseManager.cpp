#include "game/bridge/AnalyseManager.hpp"

#include "engine/core/Log.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"

#include <nlohmann/json.hpp>

namespace brevo {

void AnalyseManager::TrackLoginEvent() { AndroidUtils::Instance()->CallStatic("trackLogin"); }

void AnalyseManager::TrackEvent(const std::string& name, const AnalyticsParams& params, bool ignorePrefix) {
  const std::string eventName = ignorePrefix ? name : AppState::Instance()->ScenePrefix + name;
  const std::string json = ParamsToJson(params);
  engine::Log::Info("trackEvent:{},param:{}", eventName, json);
  AndroidUtils::Instance()->CallStatic("trackEvent", {eventName, json});
}

void AnalyseManager::TrackEvent(const std::string& name, bool ignorePrefix) { TrackEvent(name, {}, ignorePrefix); }

std::string AnalyseManager::ParamsToJson(const AnalyticsParams& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) object[key] = value;
  // Keys and values are free text (reward names, game names): escape them, keep UTF-8 as it is,
  // and replace invalid byte sequences instead of failing.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace brevo
