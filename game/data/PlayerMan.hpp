#pragma once
// Owner of the player's profile. Every operation that changes it writes the whole profile to the
// key-value store before it returns, and only then tells the views; nothing is saved at exit.
#include "game/data/PlayerInfo.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace brevo {

class PlayerMan : public PersistentSingleton<PlayerMan> {
 public:
  // The storage key, "brevo_player_key"; one name for it, so the profile cannot be written under two.
  static constexpr const char* PLAYER_KEY = AppConstant::BrevoPlayerKey;
  // Where a stored profile that could not be read whole is kept, so the data can still be recovered.
  static std::string BackupKey();

  // Loads the profile once; a new or repaired profile is not written until the first change. A
  // stored profile is brought into ProfileRanges, each repair logged, the stored text kept under
  // the backup key.
  void InitData();
  // After the skin table has loaded: a current or waiting skin that the table lacks is repaired
  // the same way.
  void CheckSkinsOfTable();
  // False when the store did not take the profile now; it keeps the text and tries again with its
  // next write or checkpoint, and reads see it meanwhile.
  bool FlushToStorage();

  void SetRated();
  std::int32_t GetLevel() const;
  // Only raises the level.
  void SetLevel(std::int32_t level);
  void ForceSetLevel(std::int32_t level);
  void AddInterstitialAdCount();
  void AddRewardedAdCount();
  // diamonds < 0 spends (callers check the balance); the balance saturates at the ends of its type
  // instead of overflowing, and the counters below at 0 and INT32_MAX. buyItemName/buyItemCount describe the
  // purchase for the caller's records; the profile does not keep them. Every change is published
  // as "UpdateDiamonds" with hasAudio; the audio listens and rings for a gain that asks for it.
  void AddDiamonds(std::int32_t diamonds, const std::string& reason, const std::string& buyItemName = "",
                   std::int32_t buyItemCount = 0, bool hasAudio = true);
  std::int32_t GetDiamonds() const;

  bool HasSkin(std::int32_t id) const;
  std::int32_t GetCurrentSkinId() const;
  void SetCurrentSkinId(std::int32_t id);
  void SetClaimedSkin(std::int32_t id);
  void RemoveClaimedSkin(std::int32_t id);

  std::int32_t GetItemCount(ItemType type) const;
  bool UseItem(ItemType type);
  void AddItem(ItemType type, std::int32_t count);
  void SetItem(ItemType type, std::int32_t count);

  // Trial skins last twelve hours from now.
  void SetSkinTime(std::int32_t skinId);
  std::int64_t GetSkinTime(std::int32_t skinId) const;
  bool IsExperienceSkin(std::int32_t skinId) const;
  void ClearExperienceSkin(std::int32_t skinId);

  void SetGuided(bool guided);
  void AddKeyCollectedLevel(std::int32_t level);
  bool IsKeyColledted(std::int32_t level) const;
  void AddCurrentKeyCount();
  void SetCurrentKeyCount(std::int32_t count);
  void ReduceCurrentKeyCount();
  void AddRandomSkinCount();

  // Day of play since the profile was created, 1 on the first day.
  std::int64_t GetRegisterDay() const;
  std::int32_t CurrentDay() const;
  std::int32_t CheckConsecutiveLoginDay(bool claimed);
  void SetLastClaimDailyBonusDay(std::int32_t day);
  void SetMysteryBoxProgress(std::int32_t progress);
  void ResetMysteryBoxProgress();
  void AddUpgradeCount(UpgradeType type);
  std::int32_t GetUpgradeCount(UpgradeType type) const;
  void SetGroup(const std::string& group);
  void SetClickedSkin();
  bool IsClickedSkin() const;
  void SetSkinPercent(float percent);
  void SetWaitSkinId(std::int32_t skinId);

  bool inited = false;
  PlayerInfo player = PlayerInfo::CreateDefault();

 private:
  // Saves a stored text that could not be taken over whole; gives the key it went to.
  static std::string KeepText(const std::string& text);
  static void LogRepaired(const std::vector<std::string>& repaired, const std::string& kept);
  static void Publish(const char* eventName);
};

}  // namespace brevo
