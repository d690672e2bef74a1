#include "game/services/AppPlayerMan.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/frame/AppConstant.hpp"

namespace brevo {
namespace {

constexpr int MAX_BROKEN_COPIES = 100;

}  // namespace

std::string AppPlayerMan::BrokenRecordKey() { return std::string(AppConstant::AppPlayerKey) + "_broken"; }

void AppPlayerMan::InitData() {
  if (inited) return;
  inited = true;
  const std::string text = engine::KeyValueStore::Get().GetString(AppConstant::AppPlayerKey, "");
  if (text.empty()) {
    info = CreateDefault();
    return;
  }
  std::string error;
  if (auto parsed = AppPlayerInfo::FromJson(text, error)) {
    info = std::move(*parsed);
    return;
  }
  SetAside(text, error);
  info = CreateDefault();
  // Written at once so that the next start does not find the broken text and set it aside again.
  FlushToStorage();
}

void AppPlayerMan::SetPlayed(AppName name) {
  if (name == AppName::None || AppMemberName(name).empty()) return;
  InitData();  // a selection before the boot's load must not overwrite the stored counts
  info.latestPlayApp = name;
  info.AddPlay(name);
  FlushToStorage();
}

void AppPlayerMan::FlushToStorage() { engine::KeyValueStore::Get().SetString(AppConstant::AppPlayerKey, info.ToJson()); }

// The unreadable text is kept under a key of its own, never over an earlier copy.
void AppPlayerMan::SetAside(const std::string& text, const std::string& error) {
  auto& store = engine::KeyValueStore::Get();
  std::string key = BrokenRecordKey();
  for (int n = 2; store.HasKey(key) && n <= MAX_BROKEN_COPIES; ++n) key = BrokenRecordKey() + "_" + std::to_string(n);
  store.SetString(key, text);
  engine::Log::Error("AppPlayerMan stored record unreadable ({}); kept under {}, starting a new record", error, key);
}

}  // namespace brevo
