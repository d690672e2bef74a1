#include "game/bridge/AnalyseManager.hpp"

namespace brevo {

void AnalyseManager::TrackLoginEvent() {}
void AnalyseManager::TrackEvent(const std::string&, const AnalyticsParams&, bool) {}
void AnalyseManager::TrackEvent(const std::string& name, bool ignorePrefix) { TrackEvent(name, {}, ignorePrefix); }

}  // namespace brevo
