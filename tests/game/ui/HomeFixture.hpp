#pragma once
// Tests of the home view and the game selection: the play tests' set-up (a profile in a store of
// the test's own, the shipped tables, silent audio) on the 720 x 1280 reference screen, the real
// builders of "Brevo_MenuScene" and "SelectScene", the family's promoted games, stand-ins for the game scene and the loading
// screen, this game selected, and the desktop SDK (with a launcher that records what it would
// start) when a test asks for it.
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/bridge/DesktopSdk.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/BrevoMenuScene.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/SelectScene.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brevo::test {

class HomeTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
    ShowDialogs();
    AppsMan::Instance()->Init();  // the promoted games, as the first scene's set-up makes them
    AppsMan::Instance()->SelectApp(AppName::Brevo);
    StoreMan::Instance()->Init();
    engine().scenes().RegisterScene(MENU_SCENE, BrevoMenuScene::BuildScene);
    engine().scenes().RegisterScene(SELECT_SCENE, SelectScene::BuildScene);
    engine().scenes().RegisterScene(LOADING_RESOURCES_SCENE, [](engine::Scene&) {});
  }

  // The desktop SDK in place of the recording one; what it would start is kept in `launched`.
  DesktopSdk& UseDesktopSdk(DesktopSdkSettings settings = {}) {
    auto owned = std::make_unique<DesktopSdk>(std::move(settings), [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    DesktopSdk& desktop = *owned;
    AndroidUtils::SetSdk(std::move(owned));
    return desktop;
  }

  // Loads a scene and runs its first frame.
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine().scenes().LoadScene(scene));
    Step(2);
  }

  // A finger down and up on the middle of the named object's rectangle, one frame each.
  void TapOn(const std::string& name) {
    engine::GameObject* go = Named(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name;
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    const glm::vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    input().InjectDown(0, at);
    Step();
    input().InjectUp(0, at);
    Step();
  }

  std::vector<std::string> OpenDialogs() const {
    std::vector<std::string> out;
    for (engine::GameObject* d : DialogManager::Instance()->dialogs()) out.push_back(d->name());
    return out;
  }

  std::vector<std::vector<std::string>> launched;
};

}  // namespace brevo::test
