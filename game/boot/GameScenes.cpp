/*
 * Ties scene names to the functions that fill the scenes, and builds the two loading scenes from
 * code. The start scene gets the set-up object, the loading component and a bar on a canvas of its
 * own; the game, menu and selection scenes are filled by their own classes. Registration only
 * hands over the builders, so it has to come before the first load by name.
 */
#include "game/boot/GameScenes.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/boot/LoadingResourcesScene.hpp"
#include "game/boot/LoadingScene.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/ui/BrevoMenuScene.hpp"
#include "game/ui/SelectScene.hpp"

namespace brevo {
namespace {

const glm::vec2 LOADING_BAR_SIZE{480.0f, 24.0f};
// Height of the bar's centre above the bottom edge, in canvas units.
constexpr float LOADING_BAR_HEIGHT = 200.0f;

// A plain bar low on the screen (no sprites: the game's atlases are not chosen yet).
engine::Image* BuildLoadingBar() {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* back = engine::GameObject::Create("LoadingBarBack", canvas->transform());
  engine::RectTransform* rect = engine::RectTransform::Of(back);
  // Both anchors sit on the bottom centre, so the size delta is the full size: 488 by 32, which
  // leaves a rim of 4 units around the 480 by 24 fill.
  rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect->SetSizeDelta({LOADING_BAR_SIZE.x + 8.0f, LOADING_BAR_SIZE.y + 8.0f});
  rect->SetAnchoredPosition({0.0f, LOADING_BAR_HEIGHT});
  back->AddComponent<engine::Image>()->color = {0.15f, 0.15f, 0.18f, 1.0f};
  engine::GameObject* fill = engine::GameObject::Create("LoadingBar", back->transform());
  engine::RectTransform::Of(fill)->SetSizeDelta(LOADING_BAR_SIZE);
  auto* bar = fill->AddComponent<engine::Image>();
  bar->color = {1.0f, 0.8f, 0.2f, 1.0f};
  bar->type = engine::ImageType::Filled;
  bar->fillAmount = 0.0f;
  return bar;
}

void BuildStartScene(engine::Scene&) {
  // GamePrepare first: the process set-up must be done before LoadingScene's first frame.
  engine::GameObject::Create("GamePrepare")->AddComponent<GamePrepare>();
  auto* loading = engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
  loading->bar = BuildLoadingBar();
}

// No bar is handed over here, so LoadingResourcesScene keeps its progress as a number and draws
// nothing.
void BuildLoadingResourcesScene(engine::Scene&) {
  engine::GameObject::Create("LoadingResourcesScene")->AddComponent<LoadingResourcesScene>();
}


}  // namespace

// The loading screens put the name together from ScenePrefix and "GameScene", so GAME_SCENE has to
// equal that string for this game's prefix.
void RegisterGameScenes() {
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  scenes.RegisterScene(FIRST_SCENE, BuildStartScene);
  scenes.RegisterScene(LOADING_RESOURCES_SCENE, BuildLoadingResourcesScene);
  scenes.RegisterScene(GAME_SCENE, BrevoGameScene::BuildScene);
  scenes.RegisterScene(MENU_SCENE, BrevoMenuScene::BuildScene);
  scenes.RegisterScene(SELECT_SCENE, SelectScene::BuildScene);
}

}  // namespace brevo
