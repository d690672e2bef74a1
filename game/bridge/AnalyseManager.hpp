#pragma once
// The analytics facade: the login event and named events with string parameters, sent to the SDK's
// "trackEvent" as the event name and one compact JSON object.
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
  // Unless ignorePrefix, the name is sent with the current scene prefix in front.
  void TrackEvent(const std::string& name, const AnalyticsParams& params, bool ignorePrefix = false);
  void TrackEvent(const std::string& name, bool ignorePrefix = false);

  // The parameters as the SDK receives them: a compact JSON object whose members keep the given
  // order, every value a string, "{}" when there are none. Bytes that are not UTF-8 are replaced
  // rather than breaking the text. A repeated key keeps its first place and its last value.
  static std::string ParamsToJson(const AnalyticsParams& params);
};

}  // namespace brevo
