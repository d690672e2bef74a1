#pragma once
// A small game scene built in code: the blade (a body without gravity, so only the run moves it),
// the level's parent, a following camera and the run controller with its defaults. The profile
// lives in a store of the test's own; the shipped configuration tables are loaded; the game's
// libraries are connected as the set-up connects them.
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/boot/GameSetup.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoCameraFlow.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "game/services/AudioData.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogComponents.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brevo::test {

class PlayTest : public BridgeTest {
 protected:
  static constexpr float DT = 1.0f / 100.0f;

  void SetUp() override {
    // A window left open by a screen test of the same program would impose its own size on the
    // screen, and touches aimed by the layout would miss.
    if (engine::Window::isOpen()) engine::Window::Close();
    BridgeTest::SetUp();
    AppState::Instance()->GamePrefix = "Brevo/";
    AppState::Instance()->ScenePrefix = "Brevo_";
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(store_.file("store.db")));
    PlayerMan::Instance()->InitData();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    engine().scenes().RegisterScene("Brevo_GameScene", [](engine::Scene&) {});
    engine().scenes().RegisterScene("Brevo_MenuScene", [](engine::Scene&) {});
  }
  void TearDown() override {
    BridgeTest::TearDown();
  }

 public:
  // The component types the game scene and the shipped templates are built from, and the models.
  static void RegisterSceneComponents() {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    RegisterPlayComponents();
    RegisterModels();
  }

 protected:
  // Dialogs can open over the scene: the reference screen, and their component types.
  void ShowDialogs() {
    engine::Device::SetScreenSize(720, 1280);
    input().SetScreenSize(720, 1280);
    RegisterDialogComponents();
  }

  // The object of that name anywhere under the canvas (nullptr when none).
  // Looked up by name each time: a scene load takes the test's canvas along.
  engine::GameObject* Named(const std::string& name) const {
    engine::GameObject* root = engine::GameObject::Find("Canvas");
    return root ? FindBelow(root, name) : nullptr;
  }
  static engine::GameObject* FindBelow(engine::GameObject* node, const std::string& name) {
    if (node->name() == name) return node;
    for (const auto& child : node->children()) {
      if (engine::GameObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
  }

  // The scene's objects; the view starts on the next frame.
  void BuildScene() {
    blade = engine::GameObject::Create("Blade");
    body = blade->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    level = engine::GameObject::Create("Level");
    cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject->transform()->SetPosition({0.0f, 3.0f, -5.0f});
    cameraObject->AddComponent<engine::Camera>();
    cameraFlow = cameraObject->AddComponent<BrevoCameraFlow>();
    cameraFlow->target = blade;
    engine::GameObject* holder = engine::GameObject::Create("GameView");
    view = holder->AddComponent<BrevoGameView>();
    view->player = blade;
    view->ndLevel = level;
    view->camera = cameraObject;
  }
  // Builds the scene and runs the view's first frame. The shipped level the view built is taken
  // away again, so that the tests' own objects are all there is.
  void StartView() {
    BuildScene();
    Frames(1, DT);
    DropShippedLevel();
  }
  void DropShippedLevel() {
    if (AppState::Instance()->GamePrefix != "Brevo/") return;
    for (int i = level->transform()->childCount() - 1; i >= 0; --i) {
      engine::DestroyImmediate(level->transform()->GetChild(i)->gameObject());
    }
  }
  // Starts the run without touches, the way a drag would.
  void StartRun() {
    StartView();
    view->OnStartClicked();
  }

  engine::Input& input() { return engine::Input::Get(); }
  void Step(int n = 1) { Frames(n, DT); }

  // Keys of the effects played so far, oldest first.
  std::vector<std::string> EffectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : AudioPlayer::Instance()->effects) {
      if (!e.IsAlive()) continue;
      const AudioData* data = e->gameObject()->GetComponent<AudioData>();
      if (data) out.push_back(data->name.substr(std::string(AudioPlayer::AUDIO_PREFIX).size()));
    }
    return out;
  }
  // How many times that effect was started, as far as the player still lists it.
  int Played(const std::string& key) const {
    const auto played = EffectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), key));
  }
  // The profile as stored, read through a connection of its own.
  PlayerInfo Stored() const {
    engine::KeyValueStore reader;
    EXPECT_TRUE(reader.Open(store_.file("store.db")));
    std::string error;
    auto p = PlayerInfoJson::Read(reader.GetString(PlayerMan::PLAYER_KEY, ""), &error);
    EXPECT_TRUE(p) << error;
    return p ? *p : PlayerInfo{};
  }
  bool SceneLoaded(const std::string& name) {
    const auto& history = engine().scenes().history();
    return !history.empty() && history.back() == name;
  }

  TempDir store_;
  engine::GameObject* blade = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::GameObject* level = nullptr;
  engine::GameObject* cameraObject = nullptr;
  BrevoCameraFlow* cameraFlow = nullptr;
  BrevoGameView* view = nullptr;
};

}  // namespace brevo::test
