#pragma once
// The stored text of the profile: one JSON object on one line, members in field order, integral
// floats with one decimal ("0.0"), times as plain integers, map keys as decimal text or, for the
// two enumeration maps, as member names; an absent map is written as null.
// Reading matches members by name, ignores unknown ones and leaves absent ones as constructed; a
// member of the wrong type makes the whole text unreadable, a map key that names nothing drops only
// that entry.
#include "game/data/PlayerInfo.hpp"

#include <optional>
#include <string>
#include <vector>

namespace brevo {

class PlayerInfoJson {
 public:
  static std::string Write(const PlayerInfo& player);
  // Nothing, with *error saying what is wrong and where, when text is not a profile. Entries left
  // out are described in *dropped.
  static std::optional<PlayerInfo> Read(const std::string& text, std::string* error,
                                        std::vector<std::string>* dropped = nullptr);

  // Shortest text that reads back as the same float, with ".0" added to integral values.
  static std::string FormatFloat(float value);
};

}  // namespace brevo
