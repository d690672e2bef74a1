#include "game/ui/DialogManager.hpp"

namespace brevo {

void DialogManager::CloseAll() {}

}  // namespace brevo
