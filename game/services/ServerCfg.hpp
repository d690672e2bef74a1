#pragma once
// The small configuration the maker's server hands out: interstitial intervals and two flags.
#include <optional>
#include <string>

namespace brevo {

struct ServerCfg {
  // Longer than this is not an interval anyone meant: a typo or a broken server must not switch
  // interstitials off for good.
  static constexpr int MAX_INTERVAL_SECONDS = 3600;
  // Shorter than this would put an advert in front of the player every few seconds; an interval
  // the server sets below it is raised to it (and logged), as an operator asking for "often" means.
  static constexpr int MIN_INTERVAL_SECONDS = 10;

  int longInterval = 0;   // seconds; applied only when > 0
  int shortInterval = 0;  // seconds; applied only when > 0
  bool union3 = false;
  bool noUnion3 = false;

  // Reads a JSON object whose member names are the field names; a missing member reads as 0 or
  // false. A member of the wrong type, or an interval outside 0..MAX_INTERVAL_SECONDS, is logged and
  // read as 0 or false as well, so it changes nothing; an interval from 1 to MIN_INTERVAL_SECONDS
  // reads as MIN_INTERVAL_SECONDS. std::nullopt when the text is not a JSON
  // object at all; `error` then says why.
  static std::optional<ServerCfg> Parse(const std::string& text, std::string& error);
};

}  // namespace brevo
