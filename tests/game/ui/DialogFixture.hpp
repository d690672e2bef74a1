#pragma once
// Dialog tests: a fresh engine with a "Canvas" on the 720 x 1280 reference screen (canvas units
// are pixels, the centre is (360, 640)), touches injected like a finger's, the dialog templates'
// component types registered, a profile in a store of the test's own, the shipped configuration
// tables and stand-ins for the scenes that dialogs load. Every "DialogPoped" and "DialogClosed"
// is written down in order.
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/services/AudioData.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BackComponent.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevo::test {

class DialogTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    AppConstant::GamePrefix = "Brevo/";
    AppConstant::ScenePrefix = "Brevo_";
    engine::Device::SetScreenSize(720, 1280);
    engine::Input::Get().SetScreenSize(720, 1280);
    engine::AudioSystem::Get().Open(engine::AudioOutput::Silent);
    ASSERT_TRUE(engine::KeyValueStore::Get().Open(store_.file("store.db")));
    engine::RegisterUiComponents();
    BackComponent::Register();
    BrevoResultComponent::Register();
    PlayerMan::Instance()->InitData();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    engine::Localization::Get().SetLanguage("Chinese");
    for (const char* scene : {"Brevo_GameScene", "Brevo_MenuScene", "SelectScene"}) {
      engine().scenes().RegisterScene(scene, [](engine::Scene&) {});
    }
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    TTEventDispatcher* bus = TTEventDispatcher::Instance();
    for (const std::string& name : {AppConstant::DialogPoped, AppConstant::DialogClosed}) {
      bus->AddEventListener(name, TTListenerSelector([this, name](const TTEvent&) {
                              events.push_back(name);
                              if (onEvent) onEvent(name);
                            }));
    }
  }

  DialogManager* dialogs() { return DialogManager::Instance(); }

  // A dialog as a template makes one: a root object of the scene with a rectangle, and a panel
  // image inside it, its centre `panelAt` canvas units from the dialog's.
  engine::GameObject* MakeDialog(const std::string& name, glm::vec2 panelAt = {0.0f, 400.0f}) {
    engine::GameObject* dlg = engine::GameObject::Create(name);
    engine::RectTransform::Of(dlg)->SetSizeDelta({600.0f, 800.0f});
    engine::GameObject* panel = engine::GameObject::Create("Panel", dlg->transform());
    engine::RectTransform* rect = engine::RectTransform::Of(panel);
    rect->SetSizeDelta({200.0f, 200.0f});
    rect->SetAnchoredPosition(panelAt);
    panel->AddComponent<engine::Image>();
    return dlg;
  }

  // Names of the canvas's children, in drawing order.
  std::vector<std::string> CanvasChildren() const {
    std::vector<std::string> out;
    engine::Transform* t = canvas->transform();
    for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->name());
    return out;
  }

  // A finger down and up at a screen pixel, one frame each.
  void Tap(glm::vec2 p, int finger = 0) {
    engine::Input::Get().InjectDown(finger, p);
    Frames(1);
    engine::Input::Get().InjectUp(finger, p);
    Frames(1);
  }

  // Keys of the sound effects played so far, oldest first.
  std::vector<std::string> EffectsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : AudioPlayer::Instance()->effects) {
      if (!e.IsAlive()) continue;
      const AudioData* data = e->gameObject()->GetComponent<AudioData>();
      if (data) out.push_back(data->name.substr(std::string(AudioPlayer::AUDIO_PREFIX).size()));
    }
    return out;
  }

  bool SceneLoaded(const std::string& name) {
    const auto& history = engine().scenes().history();
    return !history.empty() && history.back() == name;
  }

  int Count(const std::string& eventName) const {
    int n = 0;
    for (const auto& e : events) n += e == eventName ? 1 : 0;
    return n;
  }

  TempDir store_;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEvent;
};

}  // namespace brevo::test
