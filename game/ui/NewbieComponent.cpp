/*
 * Steps through a short picture guide whose progress is a single page number, index. CreateAndPop
 * instantiates the template, Init sets the button caption and draws the current page, and Popup
 * opens the dialog; after that NextClicked advances index and either redraws through ShowPage or
 * closes. Both index and MaxIndex are registered fields, so the values in the class are only
 * defaults.
 */
#include "game/ui/NewbieComponent.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/DialogParts.hpp"
#include "game/util/Utils.hpp"

#include <string>

namespace brevo {

void NewbieComponent::Register() {
  using C = NewbieComponent;
  engine::ComponentRegistry::Register<C>("NewbieComponent")
      .Field("image", &C::image)
      .Field("text", &C::text)
      .Field("indicators", &C::indicators)
      .Field("lblNext", &C::lblNext)
      .Field("MaxIndex", &C::MaxIndex)
      .Field("index", &C::index);
  engine::ButtonHandlers::Register("NewbieComponent.NextClicked", &C::NextClicked);
}

void NewbieComponent::CreateAndPop() {
  auto* dlg = dialog_parts::Instantiate<NewbieComponent>(AppState::Instance()->GamePrefix + TEMPLATE, "NewbieComponent");
  if (dlg == nullptr) return;
  dlg->Init();
  dlg->Popup();
}

void NewbieComponent::Init() {
  dialog_parts::SetTerm(lblNext, "guide_next_title");
  ShowPage();
}

void NewbieComponent::ShowPage() {
  const std::string page = std::to_string(index);
  if (engine::Image* picture = image.Get()) Utils::SetSpriteFrame(picture, "UI", "guide_" + page);
  dialog_parts::SetTerm(text, "newbie_" + page);
  // k counts from 0 and pages from 1. Every indicator is set on each page, so the previous page's
  // light goes out in the same pass that lights the new one.
  for (std::size_t k = 0; k < indicators.size(); ++k) {
    dialog_parts::SetActive(indicators[k], static_cast<std::int32_t>(k) + 1 == index);
  }
}

void NewbieComponent::Popup() {
  DialogManager::Instance()->Popup(gameObject(), DialogManager::Params{{DialogManager::WITHOUT_ANIM, "true"}});
}

void NewbieComponent::Close() { DialogManager::Instance()->Close(gameObject()); }

void NewbieComponent::NextClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  ++index;
  // Tested after the increment: with MaxIndex 3, the press on page 3 makes index 4 and closes the
  // guide, and no page 4 is drawn.
  if (index > MaxIndex) {
    Close();
    return;
  }
  ShowPage();
}

}  // namespace brevo
