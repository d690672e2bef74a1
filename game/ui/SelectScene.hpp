#pragma once
// The family's game selection, scene "SelectScene": this game first, then every game of the
// cross-promotion list (AppsMan::GetAppConfigs) with its icon and title, one SelectGameItem each.
// Built in code; its main view takes the scene's sounds and dialogs along when it goes.
#include "engine/core/Component.hpp"
#include "game/frame/AppName.hpp"

#include <string>

namespace engine {
class Scene;
}

namespace brevo {

class SelectScene : public engine::Component {
 public:
  // This game's icon in the root atlas "UI", beside the promoted games' icons.
  static constexpr const char* OWN_ICON = "icon_16";
  static constexpr const char* OWN_TITLE_KEY = "app_name";

  // The object name of a game's entry ("GameBrevo", "GameKindral").
  static std::string EntryName(AppName app);

  // Creates the objects in the active scene.
  static SelectScene* Build();
  // Scene builder form, for SceneManager::RegisterScene.
  static void BuildScene(engine::Scene& scene);

  void OnDestroy() override;
};

}  // namespace brevo
