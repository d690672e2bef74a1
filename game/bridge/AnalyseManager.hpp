#pragma once
// Minimal until its own work lands: the analytics facade.
#include "game/frame/PersistentSingleton.hpp"

#include <string>
#include <utility>
#include <vector>

namespace brevo {

// Analytics parameters in insertion order.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyseManager : public PersistentSingleton<AnalyseManager> {
 public:
  void TrackLoginEvent();
  void TrackEvent(const std::string& name, const AnalyticsParams& params, bool ignorePrefix = false);
  void TrackEvent(const std::string& name, bool ignorePrefix = false);
};

}  // namespace brevo
