#include "game/play/BrevoGameScene.hpp"

#include "game/util/Utils.hpp"
#include "game/data/PlayerMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/BrevoCameraFlow.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/LevelStep.hpp"
#include "game/play/Pencil.hpp"
#include "game/play/Player.hpp"
#include "game/ui/DiamondsComponent.hpp"

#include <string>

namespace brevo {
namespace {

const glm::vec3 CAMERA_OFFSET{0.0f, 4.0f, -6.0f};
const glm::vec3 CAMERA_PITCH{25.0f, 0.0f, 0.0f};

engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                             glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  engine::RectTransform* rect = engine::RectTransform::Of(go);
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return go;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                    const std::string& text, int fontSize) {
  engine::GameObject* go = UiObject(name, parent, anchor, at, {300.0f, 60.0f});
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  return label;
}

// The blade from its template; a plain body with both routers when the template is missing.
engine::GameObject* MakeBlade() {
  engine::GameObject* blade = engine::Resources::Instantiate(AppState::Instance()->GamePrefix + "Prefabs/Blade");
  if (blade) return blade;
  engine::Log::Error("BrevoGameScene: no blade template, using a plain blade");
  blade = engine::GameObject::Create("Blade");
  blade->SetTag("Wheel");
  blade->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
  blade->AddComponent<engine::SphereCollider>();
  blade->AddComponent<Player>();
  blade->AddComponent<Pencil>();
  return blade;
}

void BuildLevelSteps(BrevoGameView* view, engine::GameObject* canvas) {
  engine::GameObject* row = UiObject("LevelStep", canvas, {0.5f, 1.0f}, {0.0f, -200.0f}, {600.0f, 100.0f});
  for (int i = 0; i < BrevoGameScene::LEVEL_STEP_COUNT; ++i) {
    const glm::vec2 at{(static_cast<float>(i) - 2.0f) * 110.0f, 0.0f};
    engine::GameObject* cell = UiObject("Step" + std::to_string(i + 1), row, {0.5f, 0.5f}, at, {90.0f, 90.0f});
    auto* step = cell->AddComponent<LevelStep>();
    const struct {
      const char* name;
      glm::vec4 color;
      engine::Handle<engine::Image>* slot;
    } marks[] = {{"Passed", {0.3f, 0.8f, 0.3f, 1.0f}, &step->sprPassed},
                 {"Doing", {1.0f, 0.8f, 0.2f, 1.0f}, &step->sprDoing},
                 {"Locked", {0.5f, 0.5f, 0.5f, 1.0f}, &step->sprLocked},
                 {"Reward", {0.9f, 0.3f, 0.9f, 1.0f}, &step->sprReward}};
    for (const auto& m : marks) {
      auto* image = UiObject(m.name, cell, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f})->AddComponent<engine::Image>();
      image->color = m.color;
      *m.slot = image;
    }
    step->lblLevel = Label("Level", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, "", 36);
    view->ndLevelSteps.emplace_back(step);
  }
  view->ndLevelStep = row;
}

// Makes a control of the view a button that runs one of the view's handlers.
void OnTap(engine::GameObject* control, BrevoGameView* view, void (BrevoGameView::*handler)()) {
  engine::Handle<BrevoGameView> target(view);
  control->AddComponent<engine::Button>()->onClick.AddListener([target, handler] {
    if (BrevoGameView* v = target.Get()) (v->*handler)();
  });
}

void BuildUi(BrevoGameView* view) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  view->canvas = canvas;
  engine::GameObject* top = UiObject("TopUI", canvas, {0.5f, 1.0f}, {0.0f, -80.0f}, {720.0f, 120.0f});
  view->ndTopUI = top;
  view->ndDiamond = UiObject("Diamond", top, {1.0f, 0.5f}, {-80.0f, 0.0f}, {60.0f, 60.0f});
  Utils::SetSpriteFrame(view->ndDiamond->AddComponent<engine::Image>(), "UI", "diamond_2");
  // The balance beside the diamond, counting up as gold and claims land.
  engine::Text* balance = Label("DiamondCount", top, {1.0f, 0.5f}, {-180.0f, 0.0f}, "0", 40);
  balance->bold = true;
  balance->gameObject()->AddComponent<DiamondsComponent>()->lblDiamond = balance;
  view->ndSetting = UiObject("Setting", top, {0.0f, 0.5f}, {80.0f, 0.0f}, {70.0f, 70.0f});
  Utils::SetSpriteFrame(view->ndSetting->AddComponent<engine::Image>(), "UI", "icon_settings");
  OnTap(view->ndSetting.Get(), view, &BrevoGameView::OnSettingClicked);

  engine::GameObject* progress = UiObject("LevelProgress", canvas, {0.5f, 1.0f}, {0.0f, -200.0f}, {500.0f, 30.0f});
  Utils::SetSpriteFrame(progress->AddComponent<engine::Image>(), "UI", "progress_bg");
  auto* bar = UiObject("Bar", progress, {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 30.0f})->AddComponent<engine::Image>();
  Utils::SetSpriteFrame(bar, "UI", "progress_fill");
  bar->type = engine::ImageType::Filled;
  bar->fillAmount = 0.0f;
  view->levelProgress = bar;
  view->startLevelText = Label("LevelText", progress, {0.5f, 0.5f}, {0.0f, 50.0f}, "", 40);
  view->ndLevelProgress = progress;

  BuildLevelSteps(view, canvas);
  view->logo = Label("Logo", canvas, {0.5f, 0.5f}, {0.0f, 300.0f}, "Brevo", 96)->gameObject();
  view->tapToStart = Label("TapToStart", canvas, {0.5f, 0.0f}, {0.0f, 300.0f}, "Drag to start", 44)->gameObject();
  view->ndSkin = UiObject("Skin", canvas, {1.0f, 0.0f}, {-90.0f, 200.0f}, {110.0f, 110.0f});
  Utils::UpdateSkin(view->ndSkin->AddComponent<engine::Image>(), PlayerMan::Instance()->GetCurrentSkinId());
  OnTap(view->ndSkin.Get(), view, &BrevoGameView::OnSkinClicked);
  view->skinReminder = UiObject("Reminder", view->ndSkin.Get(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {24.0f, 24.0f});
  view->skinReminder->AddComponent<engine::Image>()->color = {1.0f, 0.2f, 0.2f, 1.0f};
  view->fps = Label("Fps", canvas, {0.0f, 0.0f}, {80.0f, 40.0f}, "", 24)->gameObject();
}

}  // namespace

BrevoGameView* BrevoGameScene::Build() {
  // Cut halves tumble on the road but pass through the blade, so they never push it or stand
  // between it and the triggers ahead.
  const int bladeLayer = engine::Physics::LayerNameToIndex(BLADE_LAYER);
  const int slicedLayer = engine::Physics::LayerNameToIndex(SLICED_LAYER);
  if (bladeLayer >= 0 && slicedLayer >= 0) engine::Physics::IgnoreLayerCollision(bladeLayer, slicedLayer);

  engine::GameObject* level = engine::GameObject::Create("Level");
  engine::GameObject* blade = MakeBlade();
  if (bladeLayer >= 0) blade->SetLayer(bladeLayer);
  // The road's surface is at y = 0: the blade starts resting on it.
  if (const auto* wheel = blade->GetComponent<engine::SphereCollider>()) {
    blade->transform()->SetPosition({0.0f, wheel->radius() * blade->transform()->lossyScale().y, 0.0f});
  }

  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
  cameraObject->transform()->SetPosition(blade->transform()->position() + CAMERA_OFFSET);
  cameraObject->transform()->SetEulerAngles(CAMERA_PITCH);
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->AddComponent<BrevoCameraFlow>()->target = blade;
  engine::GameObject* bg = engine::GameObject::Create("Bg");
  bg->AddComponent<BrevoCameraFlow>()->target = blade;

  engine::GameObject* holder = engine::GameObject::Create("GameView");
  auto* view = holder->AddComponent<BrevoGameView>();
  view->player = blade;
  if (engine::Transform* gear = blade->transform()->Find("Gear")) view->ndGear = gear->gameObject();
  if (engine::Transform* trail = blade->transform()->Find("Trail")) view->playerTrail = trail->gameObject();
  view->ndLevel = level;
  view->camera = cameraObject;
  view->bg = bg;
  BuildUi(view);
  return view;
}

void BrevoGameScene::BuildScene(engine::Scene& /*scene*/) { Build(); }

}  // namespace brevo
