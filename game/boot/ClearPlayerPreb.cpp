#include "game/boot/ClearPlayerPreb.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"

namespace brevo {

void ClearPlayerPreb::Start() {
  engine::KeyValueStore::Get().DeleteAll();
  engine::Log::Info("ClearPlayerPreb: every stored key deleted");
}

}  // namespace brevo
