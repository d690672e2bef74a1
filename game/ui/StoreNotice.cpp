#include "game/ui/StoreNotice.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "game/frame/AppState.hpp"
#include "game/ui/NoticeComponent.hpp"

namespace brevo {

bool StoreNotice::Due() { return !engine::KeyValueStore::Get().isSaving(); }

bool StoreNotice::ShowIfDue() {
  AppState& app = *AppState::Instance();
  if (app.storeNoticeShown || !Due()) return false;
  app.storeNoticeShown = true;
  const engine::KeyValueStore& store = engine::KeyValueStore::Get();
  engine::Log::Warn("progress cannot be saved now (store {} is {}, {} writes kept in memory: {}); the player is told",
                    store.path(), engine::KeyValueStore::StateName(store.state()), store.pendingWrites(),
                    store.stateReason());
  NoticeComponent::CreateAndPopYes(engine::Localization::Get().Translate(TERM), nullptr);
  return true;
}

}  // namespace brevo
