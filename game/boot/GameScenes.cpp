#include "game/boot/GameScenes.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/boot/GamePrepare.hpp"
#include "game/boot/LoadingResourcesScene.hpp"
#include "game/boot/LoadingScene.hpp"
#include "game/play/BrevoGameScene.hpp"

namespace brevo {
namespace {

void BuildStartScene(engine::Scene&) {
  // GamePrepare first: the process set-up must be done before LoadingScene's first frame.
  engine::GameObject::Create("GamePrepare")->AddComponent<GamePrepare>();
  engine::GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
}

void BuildLoadingResourcesScene(engine::Scene&) {
  engine::GameObject::Create("LoadingResourcesScene")->AddComponent<LoadingResourcesScene>();
}


}  // namespace

void RegisterGameScenes() {
  engine::SceneManager& scenes = engine::Engine::Get().scenes();
  scenes.RegisterScene(FIRST_SCENE, BuildStartScene);
  scenes.RegisterScene(LOADING_RESOURCES_SCENE, BuildLoadingResourcesScene);
  scenes.RegisterScene(GAME_SCENE, BrevoGameScene::BuildScene);
}

}  // namespace brevo
