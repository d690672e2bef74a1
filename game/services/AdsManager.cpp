#include "game/services/AdsManager.hpp"

namespace brevo {

void AdsManager::Init(int) {}
void AdsManager::SetAdInterval(int) {}
bool AdsManager::IsRewardVideoReady() { return false; }

}  // namespace brevo
