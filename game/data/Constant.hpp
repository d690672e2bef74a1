#pragma once
// Fixed tuning values that do not live in the configuration files: event names, the random-reward
// probability grids and the popup scheduler's limits.
#include <array>
#include <cstdint>
#include <span>

namespace brevo {

// One band of a probability grid: a value drawn from [low, high] (both included), chosen with
// `weight` percent.
struct PossibilityRow {
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::int32_t weight = 0;
};

using PossibilityGrid = std::span<const PossibilityRow>;

struct Constant {
  static constexpr const char* UpdateSkin = "UpdateSkin";
  static constexpr const char* UpdateDiamonds = "UpdateDiamonds";
  static constexpr const char* UpdateItem = "UpdateItem";
  static constexpr const char* OpenKeyBox = "OpenKeyBox";
  static constexpr const char* GameHide = "GameHide";
  static constexpr const char* LevelUpdate = "LevelUpdate";
  static constexpr const char* PlayerTriggerBox = "PlayerTriggerBox";
  static constexpr const char* PlayerTriggerItem = "PlayerTriggerItem";

  // Diamonds offered for a video.
  static constexpr std::array<PossibilityRow, 6> MultiDiamondsPossibility = {{
      {100, 150, 5},
      {150, 200, 25},
      {200, 250, 35},
      {250, 300, 20},
      {300, 400, 10},
      {400, 500, 5},
  }};
  // Multiplier of a claim.
  static constexpr std::array<PossibilityRow, 4> MultiClaimPossibility = {{
      {2, 2, 30},
      {3, 3, 30},
      {4, 4, 30},
      {5, 5, 10},
  }};

  // The numbers the slot roll cycles through while it spins.
  static constexpr std::array<std::int32_t, 2> MultiDiamondsRange = {100, 500};
  static constexpr std::array<std::int32_t, 2> MultiClaimRange = {2, 5};

  static constexpr std::int32_t PopupLevelLimit = 0;
  static constexpr std::int32_t PopupResetLimit = 10;
  static constexpr std::int32_t MaxPopCount = 6;
  static constexpr std::int32_t DailyBonusOpenLevel = 2;
};

}  // namespace brevo
