#pragma once
// The steps of a run, and the turn direction of a bend.
#include <cstdint>

namespace brevo {

enum class GameStep : std::int32_t {
  TapToStart = 0,
  PreStart = 1,
  Start = 2,
  Revive = 3,
  AimGuide = 4,
  PreEnd = 5,
  PreWin = 6,
  MoveCamera = 7,
  End = 8,
  Win = 9,
};

enum class Dir : std::int32_t {
  Left = 0,
  Right = 1,
};

}  // namespace brevo
