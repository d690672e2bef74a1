#pragma once
// Turns the outcome of a run into progress, moves on to the next level, and draws the random
// rewards (claim multipliers, video diamonds, the skin being earned, the key chest room). Only
// counters live here; everything lasting goes through the profile.
#include "game/data/ConfigRecords.hpp"
#include "game/data/Constant.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace brevo {

class GameMan : public PersistentSingleton<GameMan> {
 public:
  void OnGameStart();
  // A failure at progress 0..1 (may pass 1).
  void OnGameEnd(float progress);
  void OnGameWin();
  LevelConfig GetLevelConfig() const;

  // Asks for a store review after every odd win of the process.
  bool ShowRate();
  void ShowNotification();
  bool CanShowSkinReminder() const;

  void SkipLevel();
  // Reloads the game scene; past the last level the player is told first.
  void CheckAndEnterGameScene();

  // r in 0..99 picks the first row whose running weight passes r (the first row when none does),
  // then a value of that row, both ends included: exactly two draws.
  static std::int32_t GetRandomCfg(PossibilityGrid possibilityCfg);
  std::int32_t GetPassWinMulti() const;
  std::int32_t GetDiamondsMulti() const;

  void SetGoldLevel(bool b) { goldLevel = b; }
  bool IsGoldLevel() const { return goldLevel; }

  // A skin of the list the player does not own, chosen uniformly; nothing when all are owned.
  std::optional<SkinConfig> GetRandomSkinCfg(const std::vector<SkinConfig>& skinList) const;
  bool IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList) const;
  // The skin the result view shows progress towards; 0 when every skin is owned.
  std::int32_t GetOrGenerateSkinId();
  void OnRandomSkinOwned(const SkinConfig& skinCfg);
  void OnWatchAdsSkinOwned(const SkinConfig& skinCfg);

  // The nine rewards of a chest room: a skin (or 100 diamonds), two of 40-49, six of 10-19.
  std::vector<BoxConfig> GetBoxRewards() const;
  // Takes the next chest's reward out of boxConfigs; the skin at position 0 tends to come late.
  // Nothing when the room has no rewards left.
  std::optional<BoxConfig> RandomBox();

  std::int32_t successCount = 0;
  std::int32_t failedCount = 0;
  std::vector<BoxConfig> boxConfigs;
  std::int32_t unlockBoxCount = 0;
  std::int32_t currentKeyCount = 0;  // keys left in the open chest room
  bool goldLevel = false;

  static constexpr std::int32_t ALL_SKINS_OWNED_DIAMONDS = 100;
};

}  // namespace brevo
