#pragma once
// The stored text of the profile: one JSON object on one line, members in field order, integral
// floats with one decimal ("0.0"), times as plain integers, map keys as decimal text or, for the
// two enumeration maps, as member names; an absent map is written as null.
// Reading matches members by name, ignores unknown ones and leaves absent ones as constructed. Only a
// text that is not a JSON object is unreadable: a member of the wrong type keeps its constructed
// value and a map entry of the wrong type, or whose key names nothing, is left out; the rest is read.
// An integral number written with a fraction part ("3.0") reads as that integer.
#include "game/data/PlayerInfo.hpp"

#include <optional>
#include <string>
#include <vector>

namespace brevo {

class PlayerInfoJson {
 public:
  static std::string Write(const PlayerInfo& player);
  // Nothing, with *error saying what is wrong, when text is not a JSON object. Otherwise the profile,
  // with map entries left out described in *dropped and members that kept their constructed value
  // in *reset, each naming the member and what was found there.
  static std::optional<PlayerInfo> Read(const std::string& text, std::string* error,
                                        std::vector<std::string>* dropped = nullptr,
                                        std::vector<std::string>* reset = nullptr);

  // Shortest text that reads back as the same float, with ".0" added to integral values.
  static std::string FormatFloat(float value);
};

}  // namespace brevo
