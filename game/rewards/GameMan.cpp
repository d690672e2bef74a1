#include "game/rewards/GameMan.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "game/bridge/AnalyseManager.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/rewards/IRewardDialogs.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/NotificationManager.hpp"
#include "game/services/RateManager.hpp"

#include <random>

namespace brevo {
namespace {

// Every draw goes through the engine's one random source, so a seed replays a session.
std::int32_t Draw(std::int32_t low, std::int32_t highIncluded) {
  std::uniform_int_distribution<std::int32_t> dist(low, highIncluded);
  return dist(engine::Engine::Get().random());
}

void LoadGameScene() { engine::Engine::Get().scenes().LoadScene(AppState::Instance()->ScenePrefix + "GameScene"); }

}  // namespace

void GameMan::OnGameStart() {}

void GameMan::OnGameEnd(float progress) {
  ++failedCount;
  const std::string level = std::to_string(PlayerMan::Instance()->GetLevel());
  const auto percent = static_cast<std::int32_t>(progress * 100.0f);  // truncated toward zero
  AnalyseManager::Instance()->TrackEvent("LevelFail", {{"level", level}, {"level-" + level, std::to_string(percent)}},
                                         false);
  PopupMan::Instance()->AddResultCount();
}

void GameMan::OnGameWin() {
  PopupMan::Instance()->AddResultCount();
  PlayerMan* player = PlayerMan::Instance();
  const std::int32_t level = player->GetLevel();
  AnalyseManager::Instance()->TrackEvent("LevelPass", {{"level", std::to_string(level)}}, false);
  ++successCount;
  failedCount = 0;
  // The stored level stops one past the last configured level.
  if (ConfigMan::Instance()->GetMaxLevel() >= level) player->SetLevel(level + 1);
}

LevelConfig GameMan::GetLevelConfig() const {
  return ConfigMan::Instance()->GetLevelConfig(PlayerMan::Instance()->GetLevel());
}

bool GameMan::ShowRate() {
  if (successCount % 2 == 1) return RateManager::Instance()->LaunchAppReview();
  return false;
}

void GameMan::ShowNotification() {
  if (successCount == 2) NotificationManager::Instance()->RegisterNotification();
}

bool GameMan::CanShowSkinReminder() const {
  PlayerMan* player = PlayerMan::Instance();
  if (!player->player.skinGuided) return true;
  return player->GetDiamonds() >= StoreMan::Instance()->GetRandomCostDiamonds();
}

void GameMan::SkipLevel() {
  failedCount = 0;
  PlayerMan* player = PlayerMan::Instance();
  player->SetLevel(player->GetLevel() + 1);
  CheckAndEnterGameScene();
}

void GameMan::CheckAndEnterGameScene() {
  if (ConfigMan::Instance()->GetMaxLevel() >= PlayerMan::Instance()->GetLevel()) {
    LoadGameScene();
    return;
  }
  RewardDialogs().PopNotice(engine::Localization::Get().Translate("all_completed"), LoadGameScene);
}

std::int32_t GameMan::GetRandomCfg(PossibilityGrid possibilityCfg) {
  if (possibilityCfg.empty()) {
    engine::Log::Error("GetRandomCfg with an empty grid");
    return 0;
  }
  const std::int32_t r = Draw(0, 99);
  const PossibilityRow* chosen = &possibilityCfg.front();
  std::int32_t sum = 0;
  for (const PossibilityRow& row : possibilityCfg) {
    sum += row.weight;
    if (r < sum) {
      chosen = &row;
      break;
    }
  }
  return Draw(chosen->low, chosen->high);
}

std::int32_t GameMan::GetPassWinMulti() const { return GetRandomCfg(Constant::MultiClaimPossibility); }

std::int32_t GameMan::GetDiamondsMulti() const { return GetRandomCfg(Constant::MultiDiamondsPossibility); }

std::optional<SkinConfig> GameMan::GetRandomSkinCfg(const std::vector<SkinConfig>& skinList) const {
  PlayerMan* player = PlayerMan::Instance();
  std::vector<const SkinConfig*> locked;
  for (const SkinConfig& skin : skinList) {
    if (!player->HasSkin(skin.id)) locked.push_back(&skin);
  }
  if (locked.empty()) return std::nullopt;
  return *locked[static_cast<std::size_t>(Draw(0, static_cast<std::int32_t>(locked.size()) - 1))];
}

bool GameMan::IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList) const {
  PlayerMan* player = PlayerMan::Instance();
  for (const SkinConfig& skin : skinList) {
    if (!player->HasSkin(skin.id)) return false;
  }
  return true;
}

std::int32_t GameMan::GetOrGenerateSkinId() {
  PlayerMan* player = PlayerMan::Instance();
  const std::int32_t id = player->player.waitSkinId;
  if (player->HasSkin(id)) {
    // Obtained some other way: start earning a new one.
    player->SetSkinPercent(0.0f);
    player->SetWaitSkinId(0);
  } else if (id != 0) {
    return id;
  }
  std::optional<SkinConfig> cfg = GetRandomSkinCfg(ConfigMan::Instance()->skinConfigs);
  if (!cfg) return 0;
  player->SetWaitSkinId(cfg->id);
  return cfg->id;
}

void GameMan::OnRandomSkinOwned(const SkinConfig& skinCfg) {
  PlayerMan* player = PlayerMan::Instance();
  player->SetClaimedSkin(skinCfg.id);
  player->SetCurrentSkinId(skinCfg.id);
  player->AddDiamonds(-StoreMan::Instance()->GetRandomCostDiamonds(), "random_skin", "skin", 1, true);
  AnalyseManager::Instance()->TrackEvent("RandomGetSkin", {{"skinId", std::to_string(skinCfg.id)}}, false);
  player->AddRandomSkinCount();
}

void GameMan::OnWatchAdsSkinOwned(const SkinConfig& skinCfg) {
  PlayerMan* player = PlayerMan::Instance();
  player->SetClaimedSkin(skinCfg.id);
  player->SetCurrentSkinId(skinCfg.id);
  AnalyseManager::Instance()->TrackEvent("WatchGetSkin", {{"skinId", std::to_string(skinCfg.id)}}, false);
}

std::vector<BoxConfig> GameMan::GetBoxRewards() const {
  std::vector<BoxConfig> rewards;
  std::optional<SkinConfig> skin = GetRandomSkinCfg(ConfigMan::Instance()->skinConfigs);
  if (skin) {
    rewards.push_back({1, ItemType::SKIN, skin, false});
  } else {
    rewards.push_back({ALL_SKINS_OWNED_DIAMONDS, ItemType::DIAMOND, std::nullopt, false});
  }
  for (int i = 0; i < 2; ++i) rewards.push_back({Draw(40, 49), ItemType::DIAMOND, std::nullopt, false});
  for (int i = 0; i < 6; ++i) rewards.push_back({Draw(10, 19), ItemType::DIAMOND, std::nullopt, false});
  return rewards;
}

std::optional<BoxConfig> GameMan::RandomBox() {
  if (boxConfigs.empty()) {
    engine::Log::Error("RandomBox with no rewards left, unlockBoxCount:{}", unlockBoxCount);
    return std::nullopt;
  }
  const auto last = static_cast<std::int32_t>(boxConfigs.size()) - 1;
  std::int32_t i = Draw(0, last);
  if (i == 0) {
    // Position 0 holds the skin: the first chests hardly ever give it, the middle ones half as often.
    if (unlockBoxCount <= 2) {
      i = Draw(0, last);
    } else if (unlockBoxCount <= 5 && Draw(0, 99) < 50) {
      i = Draw(0, last);
    }
  }
  BoxConfig reward = boxConfigs[static_cast<std::size_t>(i)];
  boxConfigs.erase(boxConfigs.begin() + i);
  return reward;
}

}  // namespace brevo
