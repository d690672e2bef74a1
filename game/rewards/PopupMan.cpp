#include "game/rewards/PopupMan.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/Constant.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/rewards/IPopupDialogs.hpp"
#include "game/rewards/IRewardDialogs.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace brevo {
namespace {

constexpr const char* SKIN_ATLAS = "SkinsUI";
constexpr float OFFER_SPRITE_SCALE = 1.0f;
constexpr float WHEEL_SPRITE_SCALE = 1.5f;

engine::SpritePtr SkinSprite(std::int32_t skinId) {
  return Utils::GetSpriteFrame(SKIN_ATLAS, ConfigMan::Instance()->GetSkinConfig(skinId).image);
}

std::string Term(const char* key) { return engine::Localization::Get().Translate(key); }

}  // namespace

void PopupMan::SingletonInit() {
  watchAdsMap.clear();
  watchAdsMap.emplace(SKIN_OFFER, WatchAdsEntity(0, [this](Callback c) { return CheckWatchAdsGetSkin(std::move(c)); }));
  watchAdsMap.emplace(WHEEL_OFFER, WatchAdsEntity(0, [this](Callback c) { return CheckWatchAdsOpenBox(std::move(c)); }));
  watchAdsList.clear();
  for (auto& [name, entity] : watchAdsMap) watchAdsList.push_back(&entity);
}

WatchAdsEntity* PopupMan::Entry(const char* offer) {
  auto it = watchAdsMap.find(offer);
  return it == watchAdsMap.end() ? nullptr : &it->second;
}

void PopupMan::CheckAutoPopup() {
  if (!CheckExpiredSkin()) CheckDailyBonus();
}

bool PopupMan::CheckExpiredSkin() {
  PlayerMan* player = PlayerMan::Instance();
  if (!player->player.skinTimeMap) return false;
  const std::int64_t now = Utils::GetCurrentTime();
  // The ids first: a closing notice takes its trial out of the map.
  std::vector<std::int32_t> expired;
  for (const auto& [id, expiry] : *player->player.skinTimeMap) {
    if (expiry > 0 && expiry <= now) expired.push_back(id);
  }
  for (std::int32_t id : expired) {
    engine::Log::Info("PopupMan trial skin {} expired", id);
    PopupDialogs().PopWatchAds(SkinSprite(id), Term("skin_expire_tips"), Term("forever_title"), OFFER_SPRITE_SCALE,
                               "expire_skin",
                               [id](bool watched) {
                                 PlayerMan* p = PlayerMan::Instance();
                                 p->ClearExperienceSkin(id);
                                 if (watched) {
                                   p->SetClaimedSkin(id);
                                 } else {
                                   p->SetCurrentSkinId(1);
                                 }
                               },
                               "open_box");
  }
  return !expired.empty();
}

bool PopupMan::CheckDailyBonus() {
  const PlayerMan* player = PlayerMan::Instance();
  if (player->GetLevel() <= Constant::DailyBonusOpenLevel) return false;
  if (player->player.lastClaimDailyBonusDay >= Utils::GetDayByTs(Utils::GetCurrentTime())) return false;
  PopupDialogs().PopDailyBonus();
  return true;
}

bool PopupMan::TryShowPassPopup(Callback callback) {
  if (CheckAndShowBox([callback] {
        if (callback) callback(true);
      })) {
    return true;
  }
  if (PlayerMan::Instance()->GetLevel() <= Constant::PopupLevelLimit) return false;
  if (resultCount <= 0) return false;
  bool shown = false;
  if (resultCount - lastPopCount >= currentStep) {
    lastPopCount = resultCount;
    shown = CheckMinPopDialog(std::move(callback));
  }
  TryResetPopCount();
  return shown;
}

bool PopupMan::CheckAndShowBox(std::function<void()> closeAction) {
  PlayerMan* player = PlayerMan::Instance();
  const std::int32_t keys = player->player.currentKeyCount;
  if (keys < BOX_KEY_COUNT) return false;
  engine::Log::Info("PopupMan key chest room with {} keys", keys);
  // The room brings its own keys: the stored ones are spent on opening it, or it would open after
  // every level from now on.
  player->SetCurrentKeyCount(0);
  PopupDialogs().PopChestRoom(std::move(closeAction));
  return true;
}

bool PopupMan::CheckMinPopDialog(Callback callback) {
  // From the table's order each time, so that offers shown equally often take turns.
  watchAdsList.clear();
  for (auto& [name, entity] : watchAdsMap) watchAdsList.push_back(&entity);
  std::stable_sort(watchAdsList.begin(), watchAdsList.end(),
                   [](const WatchAdsEntity* a, const WatchAdsEntity* b) { return a->count < b->count; });
  for (WatchAdsEntity* entity : watchAdsList) {
    if (entity->checkAction && entity->checkAction(callback)) return true;
  }
  if (allPopedResult == 0) allPopedResult = resultCount;
  return false;
}

void PopupMan::TryResetPopCount() {
  if (allPopedResult <= 0 || resultCount - allPopedResult <= Constant::PopupResetLimit) return;
  engine::Log::Info("PopupMan new offer cycle at result {}", resultCount);
  allPopedResult = 0;
  for (auto& [name, entity] : watchAdsMap) entity.count = 0;
}

bool PopupMan::CheckWatchAdsGetSkin(Callback callback) {
  WatchAdsEntity* entry = Entry(SKIN_OFFER);
  if (entry && entry->count >= Constant::MaxPopCount) return false;
  const std::optional<SkinConfig> skin = GetRandomSkinConfig();
  if (!skin) return false;
  const std::int32_t id = skin->id;
  if (entry) ++entry->count;
  PopupDialogs().PopWatchAds(
      SkinSprite(id), Term("limit_skin_title"), Term("free_title"), OFFER_SPRITE_SCALE, "pass_free_skin",
      [id, callback](bool watched) {
        if (!watched) {
          if (callback) callback(false);
          return;
        }
        PlayerMan* player = PlayerMan::Instance();
        player->SetSkinTime(id);
        player->SetClaimedSkin(id);
        player->SetCurrentSkinId(id);
        // The flow goes on once the player has seen the skin: going on at once would load the
        // next scene over the dialog.
        RewardDialogs().PopGetItem(SkinSprite(id), Term("get_limit_skin"), [callback](bool) {
          if (callback) callback(true);
        });
      },
      "open_box");
  return true;
}

bool PopupMan::CheckWatchAdsOpenBox(Callback callback) {
  // Limited like the skin offer, so that a cycle can run out and start again.
  WatchAdsEntity* entry = Entry(WHEEL_OFFER);
  if (entry && entry->count >= Constant::MaxPopCount) return false;
  if (entry) ++entry->count;
  PopupDialogs().PopWatchAds(Utils::GetSpriteFrame("UI", "box_2"), "", Term("open_title"), WHEEL_SPRITE_SCALE,
                             "open_box",
                             [callback](bool watched) {
                               if (!watched) {
                                 if (callback) callback(false);
                                 return;
                               }
                               PopupDialogs().PopWheel([callback](bool) {
                                 if (callback) callback(true);
                               });
                             },
                             "open_chest");
  return true;
}

std::optional<SkinConfig> PopupMan::GetRandomSkinConfig() const {
  const PlayerMan* player = PlayerMan::Instance();
  std::vector<const SkinConfig*> open;
  for (const SkinConfig& skin : ConfigMan::Instance()->skinConfigs) {
    if (skin.type == SkinRewardType::Reward || player->HasSkin(skin.id) || player->IsExperienceSkin(skin.id)) continue;
    open.push_back(&skin);
  }
  if (open.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, open.size() - 1);
  return *open[pick(engine::Engine::Get().random())];
}

}  // namespace brevo
