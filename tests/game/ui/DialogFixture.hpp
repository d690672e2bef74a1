#pragma once
// Dialog tests: the play tests' set-up (a profile in a store of the test's own, the shipped
// configuration tables, silent audio, stand-ins for the game and menu scenes) plus a "Canvas" on
// the 720 x 1280 reference screen (canvas units are pixels, the centre is (360, 640)), touches
// injected like a finger's and the dialog templates' component types registered. Every
// "DialogPoped" and "DialogClosed" is written down in order. Videos come from the recording SDK
// through the reward gate, for this game.
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/ui/BackComponent.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DiamondsComponent.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GetItem3DComponent.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/ui/LackDiamondsComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/TipsComponent.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brevo::test {

class DialogTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::Device::SetScreenSize(720, 1280);
    engine::Input::Get().SetScreenSize(720, 1280);
    engine::RegisterUiComponents();
    RegisterDialogComponents();
    AppsMan::Instance()->SelectApp(AppName::Brevo);
    StoreMan::Instance()->Init();
    engine::Localization::Get().SetLanguage("Chinese");
    engine().scenes().RegisterScene("SelectScene", [](engine::Scene&) {});
    canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    TTEventDispatcher* bus = TTEventDispatcher::Instance();
    for (const std::string name : {AppConstant::DialogPoped, AppConstant::DialogClosed}) {
      bus->AddEventListener(name, TTListenerSelector([this, name](const TTEvent&) {
                              events.push_back(name);
                              if (onEvent) onEvent(name);
                            }));
    }
  }

  DialogManager* dialogs() { return DialogManager::Instance(); }

  // The placement of every SDK call to method (showBannerAd, removeBannerAd), in order.
  std::vector<std::string> BannerCalls(const char* method) const {
    std::vector<std::string> out;
    for (const SdkCall& c : sdk->CallsTo(method)) {
      std::string place;
      SdkArgString(c.args, 0, place);
      out.push_back(place);
    }
    return out;
  }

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

  std::string TextOf(const std::string& name) const {
    engine::GameObject* go = Named(name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // A finger on the middle of that object's rectangle on the screen.
  void Press(const std::string& name) {
    engine::GameObject* go = Named(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name;
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  }

  // The SDK's three callbacks of one video ({"isSkipped":false} watched), delivered in the next
  // frame; the result reaches the caller 0.5 s later.
  void PlayVideo(bool watched) {
    sdk->Send("onShowVideoAdBegin");
    sdk->Send("onVideoAdFinished", watched ? R"({"isSkipped":false})" : R"({"isSkipped":true})");
    sdk->Send("onShowVideoAdEnd");
    Frames(1);
  }

  int Count(const std::string& eventName) const {
    int n = 0;
    for (const auto& e : events) n += e == eventName ? 1 : 0;
    return n;
  }

  engine::Canvas* canvas = nullptr;
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEvent;
};

}  // namespace brevo::test
