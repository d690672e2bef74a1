/*
 * Handles a tap on one entry of the game list: the Brevo entry selects that game and opens the
 * loading scene, and any other entry opens a store page under a package name derived from its
 * AppName.
 */
#include "game/ui/SelectGameItem.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/services/ShareManager.hpp"

#include <cctype>

namespace brevo {

void SelectGameItem::Register() {
  engine::ComponentRegistry::Register<SelectGameItem>("SelectGameItem").Field("appName", &SelectGameItem::appName);
  engine::ButtonHandlers::Register("SelectGameItem.OnClicked", &SelectGameItem::OnClicked);
}

std::string SelectGameItem::PackageName(AppName app) {
  std::string name = AppMemberName(app);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold. A member name of Brevo would end up as com.kelvaro.brevo.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return PACKAGE_PREFIX + name;
}

void SelectGameItem::OnClicked() {
  AudioPlayer::Instance()->PlayEffectByKey("button");
  if (appName == AppName::Brevo) {
    AppsMan::Instance()->SelectApp(appName);
    engine::Engine::Get().scenes().LoadScene(LOADING_RESOURCES_SCENE);
    return;
  }
  ShareManager::Instance()->OpenMarket(PackageName(appName));
}

}  // namespace brevo
