#pragma once
// The contents of the home scene "Brevo_MenuScene": the background, the game's title over the
// current blade, the start and skin buttons, the diamond counter, the native advert slot and,
// with cross promotion on, the promoted-game icon and the play-another button. The clear button
// exists only with the app's --debug. Built in code, like the game scene.
namespace engine {
class Scene;
}

namespace brevo {

class BrevoMainHome;

class BrevoMenuScene {
 public:
  // The native slot stands this far above the banner, in screen pixels.
  static constexpr int NATIVE_OFFSET_Y = 0;

  // Creates the objects in the active scene; the view starts on the next frame.
  static BrevoMainHome* Build();
  // Scene builder form, for SceneManager::RegisterScene.
  static void BuildScene(engine::Scene& scene);
};

}  // namespace brevo
