// The app-play record as the game loads it: the text under its store key, read by
// AppPlayerMan::InitData (an unreadable record is set aside and a new one started), then one
// selection counted and written back. What the manager writes must read back as the same record.
#include "engine/core/Engine.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/services/AppPlayerMan.hpp"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The store lives in memory until it is opened, so nothing is written to disk.
  static const std::unique_ptr<engine::Engine> ENGINE = std::make_unique<engine::Engine>();
  engine::KeyValueStore& store = engine::KeyValueStore::Get();
  store.DeleteAll();
  store.SetString(brevo::AppConstant::AppPlayerKey, brevo::fuzz::Text(data, size));

  brevo::AppPlayerMan man;
  man.InitData();
  man.SetPlayed(brevo::AppName::Brevo);
  const std::string written = store.GetString(brevo::AppConstant::AppPlayerKey);

  std::string error;
  const auto reread = brevo::AppPlayerInfo::FromJson(written, error);
  if (!reread) brevo::fuzz::Fail("the record the game wrote is unreadable", written + "\n" + error);
  if (reread->ToJson() != written) brevo::fuzz::Fail("the record the game wrote reads back differently", written);
  if (reread->PlayCountOf(brevo::AppName::Brevo) < 1 || reread->latestPlayApp != brevo::AppName::Brevo) {
    brevo::fuzz::Fail("the selection just counted is not in the record", written);
  }
  return 0;
}
