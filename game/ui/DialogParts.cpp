#include "game/ui/DialogParts.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/AdsManager.hpp"

#include <utility>

namespace brevo::dialog_parts {

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

void SetTerm(const engine::Handle<engine::Text>& label, std::string term, std::vector<std::string> args) {
  if (engine::Text* t = label.Get()) t->SetTerm(std::move(term), std::move(args));
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace brevo::dialog_parts

namespace brevo {

void BottomBannerDialog::Start() {
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
  bannerShown_ = true;
}

void BottomBannerDialog::OnDestroy() {
  // A dialog destroyed before its first frame never showed the banner, so it leaves it alone.
  if (!bannerShown_) return;
  AdsManager::Instance()->RemoveBannerAd(BANNER_PLACE);
}

}  // namespace brevo
