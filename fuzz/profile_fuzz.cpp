// The stored profile as the game loads it at start-up: the text under the profile key of the
// store, read by PlayerMan::InitData (which repairs what it can and keeps the original text). What
// a load leaves must survive the round trip: written back and loaded again, it needs no repair
// and writes back to the same text. A loaded profile must also answer every question the game
// asks of it.
#include "engine/assets/Resources.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"

#include <memory>

namespace {

using brevo::PlayerMan;

// What the game reads of a loaded profile, over every id the profile itself names.
void Ask(const PlayerMan& man) {
  (void)man.GetLevel();
  (void)man.GetDiamonds();
  (void)man.GetCurrentSkinId();
  (void)man.GetRegisterDay();
  (void)man.HasSkin(man.GetCurrentSkinId());
  const brevo::PlayerInfo& p = man.player;
  if (p.skinTimeMap) {
    for (const auto& [id, until] : *p.skinTimeMap) {
      (void)until;
      (void)man.IsExperienceSkin(id);
      (void)man.GetSkinTime(id);
    }
  }
  if (p.skinMap) {
    for (const auto& [id, owned] : *p.skinMap) {
      if (man.HasSkin(id) != owned) brevo::fuzz::Fail("a loaded skin reads back differently");
    }
  }
  if (p.keyCollectedMap) {
    for (const auto& [level, collected] : *p.keyCollectedMap) (void)(man.IsKeyColledted(level) == collected);
  }
  if (p.itemMap) {
    for (const auto& [type, count] : *p.itemMap) (void)(man.GetItemCount(type) == count);
  }
  for (brevo::UpgradeType type :
       {brevo::UpgradeType::RewardCount, brevo::UpgradeType::PencilAdd, brevo::UpgradeType::PencilConsume}) {
    (void)man.GetUpgradeCount(type);
  }
}

// Loads `text` as the stored profile into a fresh manager and gives what it writes back.
std::string LoadAndWriteBack(const std::string& text) {
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  store.DeleteAll();
  store.SetString(PlayerMan::PLAYER_KEY, text);
  PlayerMan man;
  man.InitData();
  Ask(man);
  man.FlushToStorage();
  return store.GetString(PlayerMan::PLAYER_KEY);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietAtFixedTime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The store lives in memory until it is opened, so nothing is written to disk.
  static const std::unique_ptr<engine::Engine> ENGINE = std::make_unique<engine::Engine>();
  // The shipped tables, loaded as at start-up: a profile is checked against the skins they hold.
  static const bool TABLES = [] {
    engine::Resources::SetRoot(BREVO_ASSETS_DIR);
    brevo::AppState::Create()->GamePrefix = "Brevo/";
    brevo::PlayerMan::Create();
    if (!brevo::ConfigMan::Create()->Reload()) brevo::fuzz::Fail("the shipped tables do not load");
    return true;
  }();
  (void)TABLES;
  const std::string text = brevo::fuzz::Text(data, size);
  if (text.empty()) return 0;  // an empty value is an absent profile
  const std::string written = LoadAndWriteBack(text);

  const std::string again = LoadAndWriteBack(written);
  if (engine::KeyValueStore::Get().HasKey(PlayerMan::BackupKey())) {
    brevo::fuzz::Fail("a profile the game wrote needed repair when loaded again", written);
  }
  if (again != written) {
    brevo::fuzz::Fail("a profile the game wrote does not write back the same", written + "\n" + again);
  }
  return 0;
}
