#include "game/play/BrevoGameScene.hpp"

#include "game/util/Utils.hpp"
#include "game/data/PlayerMan.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Animator.hpp"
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
#include "game/ui/SceneUi.hpp"
#include "game/ui/UpgradeItem.hpp"

#include <string>

namespace brevo {
namespace {

const glm::vec3 CAMERA_OFFSET{0.0f, 4.0f, -6.0f};
const glm::vec3 CAMERA_PITCH{25.0f, 0.0f, 0.0f};

using scene_ui::Rect;

engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                    const std::string& text, int fontSize) {
  engine::GameObject* go = Rect(name, parent, anchor, at, {300.0f, 60.0f});
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  return label;
}

// A label whose words come from a term of the localization tables, so it follows the language.
engine::Text* TermLabel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                        const std::string& term, int fontSize) {
  engine::Text* label = Label(name, parent, anchor, at, "", fontSize);
  label->SetTerm(term);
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
  engine::GameObject* row = Rect("LevelStep", canvas, {0.5f, 1.0f}, {0.0f, -200.0f}, {600.0f, 100.0f});
  for (int i = 0; i < BrevoGameScene::LEVEL_STEP_COUNT; ++i) {
    const glm::vec2 at{(static_cast<float>(i) - 2.0f) * 110.0f, 0.0f};
    engine::GameObject* cell = Rect("Step" + std::to_string(i + 1), row, {0.5f, 0.5f}, at, {90.0f, 90.0f});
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
      auto* image = Rect(m.name, cell, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f})->AddComponent<engine::Image>();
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

// One upgrade button: the icon and name on top, the level, and below them the face of the next
// purchase (the price with a diamond, or the video icon) or the full mark.
void BuildUpgradeItem(engine::GameObject* row, UpgradeType type, float x) {
  engine::GameObject* go = Rect(BrevoGameScene::UpgradeButtonName(type), row, {0.5f, 0.5f},
                                    {x, 0.0f}, {150.0f, 190.0f});
  Utils::SetSpriteFrame(go->AddComponent<engine::Image>(), "UI", "cell_bg");
  go->AddComponent<engine::Button>();
  auto* item = go->AddComponent<UpgradeItem>();
  item->upgradeType = type;
  item->lblIcon = Rect("Icon", go, {0.5f, 1.0f}, {0.0f, -45.0f}, {70.0f, 70.0f})->AddComponent<engine::Image>();
  item->lblName = Label("Name", go, {0.5f, 1.0f}, {0.0f, -100.0f}, "", 20);
  item->lblName->color = {0.35f, 0.25f, 0.55f, 1.0f};
  engine::RectTransform::Of(item->lblName->gameObject())->SetSizeDelta({150.0f, 30.0f});
  item->lblLevel = Label("Level", go, {0.0f, 1.0f}, {42.0f, -24.0f}, "", 22);
  item->lblLevel->color = {0.35f, 0.25f, 0.55f, 1.0f};
  engine::RectTransform::Of(item->lblLevel->gameObject())->SetSizeDelta({60.0f, 30.0f});

  engine::GameObject* diamond = Rect("Diamond", go, {0.5f, 0.0f}, {0.0f, 30.0f}, {140.0f, 44.0f});
  Utils::SetSpriteFrame(diamond->AddComponent<engine::Image>(), "UI", "btn_yellow");
  Utils::SetSpriteFrame(Rect("Icon", diamond, {0.0f, 0.5f}, {22.0f, 0.0f}, {32.0f, 32.0f})->AddComponent<engine::Image>(),
                        "UI", "diamond_2");
  item->lblDiamond = Label("Price", diamond, {0.5f, 0.5f}, {15.0f, 0.0f}, "", 26);
  engine::RectTransform::Of(item->lblDiamond->gameObject())->SetSizeDelta({100.0f, 40.0f});
  item->ndDiamond = diamond;

  engine::GameObject* video = Rect("WatchAds", go, {0.5f, 0.0f}, {0.0f, 30.0f}, {140.0f, 44.0f});
  Utils::SetSpriteFrame(video->AddComponent<engine::Image>(), "UI", "btn_green");
  Utils::SetSpriteFrame(Rect("Icon", video, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f})->AddComponent<engine::Image>(),
                        "UI", "icon_video");
  item->ndWatchAds = video;

  engine::GameObject* full = Rect("Full", go, {0.5f, 0.0f}, {0.0f, 30.0f}, {140.0f, 44.0f});
  Utils::SetSpriteFrame(full->AddComponent<engine::Image>(), "UI", "btn_grey");
  TermLabel("Text", full, {0.5f, 0.5f}, {0.0f, 0.0f}, "max_title", 26);
  item->ndUpgradeFull = full;

  // The mark that a purchase is within the balance.
  engine::GameObject* mark = Rect("CanUpgrade", go, {1.0f, 1.0f}, {-16.0f, -16.0f}, {26.0f, 26.0f});
  Utils::SetSpriteFrame(mark->AddComponent<engine::Image>(), "UI", "check");
  item->ndUpgrade = mark;

  engine::GameObject* anim = Rect("Anim", go, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 190.0f});
  Utils::SetSpriteFrame(anim->AddComponent<engine::Image>(), "UI", "select_frame");
  anim->AddComponent<engine::Animator>();
  item->ndAnim = anim;

  item->Init(type);
  engine::Handle<UpgradeItem> target(item);
  go->GetComponent<engine::Button>()->onClick.AddListener([target] {
    if (UpgradeItem* upgrade = target.Get()) upgrade->OnUpgradeClicked();
  });
}

void BuildUpgrades(BrevoGameView* view, engine::GameObject* canvas) {
  engine::GameObject* row = Rect("Upgrades", canvas, {0.5f, 0.0f}, {-60.0f, 480.0f}, {510.0f, 190.0f});
  const UpgradeType types[] = {UpgradeType::RewardCount, UpgradeType::PencilAdd, UpgradeType::PencilConsume};
  for (int i = 0; i < 3; ++i) BuildUpgradeItem(row, types[i], (static_cast<float>(i) - 1.0f) * 170.0f);
  view->ndUpgrades = row;
}

// Beside the settings: back to the home view, and with --debug the store-wiping clear.
void BuildBackAndClear(BrevoGameView* view, engine::GameObject* top) {
  view->ndBack = Rect("Back", top, {0.0f, 0.5f}, {170.0f, 0.0f}, {70.0f, 70.0f});
  Utils::SetSpriteFrame(view->ndBack->AddComponent<engine::Image>(), "UI", "icon_home");
  OnTap(view->ndBack.Get(), view, &BrevoGameView::OnBackClicked);
  if (!AppState::Instance()->debug) return;
  view->ndClear = Rect("Clear", top, {0.0f, 0.5f}, {285.0f, 0.0f}, {120.0f, 60.0f});
  Utils::SetSpriteFrame(view->ndClear->AddComponent<engine::Image>(), "UI", "btn_grey");
  TermLabel("Text", view->ndClear.Get(), {0.5f, 0.5f}, {0.0f, 0.0f}, "clear_title", 28);
  OnTap(view->ndClear.Get(), view, &BrevoGameView::OnClearClicked);
}

// The view's buttons. Settings (before the run) and pause (during it) share the top bar's left
// end, since they are never shown together; the back button stands beside them before the run.
// Skip stands under the diamond counter until the run has ended.
void BuildControls(BrevoGameView* view, engine::GameObject* canvas, engine::GameObject* top) {
  view->ndSetting = Rect("Setting", top, {0.0f, 0.5f}, {80.0f, 0.0f}, {70.0f, 70.0f});
  Utils::SetSpriteFrame(view->ndSetting->AddComponent<engine::Image>(), "UI", "icon_settings");
  OnTap(view->ndSetting.Get(), view, &BrevoGameView::OnSettingClicked);

  view->ndPause = Rect("Pause", top, {0.0f, 0.5f}, {80.0f, 0.0f}, {80.0f, 80.0f});
  Utils::SetSpriteFrame(view->ndPause->AddComponent<engine::Image>(), "UI", "icon_pause");
  OnTap(view->ndPause.Get(), view, &BrevoGameView::OnPauseClicked);
  view->ndPause->SetActive(false);

  view->ndSkip = Rect("Skip", canvas, {1.0f, 1.0f}, {-80.0f, -310.0f}, {100.0f, 100.0f});
  Utils::SetSpriteFrame(view->ndSkip->AddComponent<engine::Image>(), "UI", "icon_skip");
  // The skip costs a video: its badge says so.
  auto* badge = Rect("Video", view->ndSkip.Get(), {1.0f, 0.0f}, {-22.0f, 20.0f}, {40.0f, 30.0f})
                    ->AddComponent<engine::Image>();
  Utils::SetSpriteFrame(badge, "UI", "icon_video");
  badge->raycastTarget = false;
  OnTap(view->ndSkip.Get(), view, &BrevoGameView::OnSkipClicked);
}

void BuildUi(BrevoGameView* view) {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::Canvas>();
  view->canvas = root;
  // The controls keep to the portrait middle; a wide window shows more road at the sides.
  engine::GameObject* canvas = scene_ui::Portrait(root);
  engine::GameObject* top = Rect("TopUI", canvas, {0.5f, 1.0f}, {0.0f, -80.0f}, {720.0f, 120.0f});
  view->ndTopUI = top;
  view->ndDiamond = Rect("Diamond", top, {1.0f, 0.5f}, {-80.0f, 0.0f}, {60.0f, 60.0f});
  Utils::SetSpriteFrame(view->ndDiamond->AddComponent<engine::Image>(), "UI", "diamond_2");
  // The balance beside the diamond, counting up as gold and claims land.
  engine::Text* balance = Label("DiamondCount", top, {1.0f, 0.5f}, {-180.0f, 0.0f}, "0", 40);
  balance->bold = true;
  balance->gameObject()->AddComponent<DiamondsComponent>()->lblDiamond = balance;
  BuildControls(view, canvas, top);
  BuildBackAndClear(view, top);

  engine::GameObject* progress = Rect("LevelProgress", canvas, {0.5f, 1.0f}, {0.0f, -200.0f}, {500.0f, 30.0f});
  Utils::SetSpriteFrame(progress->AddComponent<engine::Image>(), "UI", "progress_bg");
  auto* bar = Rect("Bar", progress, {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 30.0f})->AddComponent<engine::Image>();
  Utils::SetSpriteFrame(bar, "UI", "progress_fill");
  bar->type = engine::ImageType::Filled;
  bar->fillAmount = 0.0f;
  view->levelProgress = bar;
  view->startLevelText = Label("LevelText", progress, {0.5f, 0.5f}, {0.0f, 50.0f}, "", 40);
  view->ndLevelProgress = progress;

  BuildLevelSteps(view, canvas);
  view->logo = TermLabel("Logo", canvas, {0.5f, 0.5f}, {0.0f, 300.0f}, "logo_title", 96)->gameObject();
  view->tapToStart = TermLabel("TapToStart", canvas, {0.5f, 0.0f}, {0.0f, 300.0f}, "tap_to_start", 44)->gameObject();
  view->ndSkin = Rect("Skin", canvas, {1.0f, 0.0f}, {-90.0f, 200.0f}, {110.0f, 110.0f});
  Utils::UpdateSkin(view->ndSkin->AddComponent<engine::Image>(), PlayerMan::Instance()->GetCurrentSkinId());
  OnTap(view->ndSkin.Get(), view, &BrevoGameView::OnSkinClicked);
  view->skinReminder = Rect("Reminder", view->ndSkin.Get(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {24.0f, 24.0f});
  view->skinReminder->AddComponent<engine::Image>()->color = {1.0f, 0.2f, 0.2f, 1.0f};
  BuildUpgrades(view, canvas);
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

std::string BrevoGameScene::UpgradeButtonName(UpgradeType type) {
  return "Upgrade" + std::string(UpgradeTypeName(type));
}

void BrevoGameScene::BuildScene(engine::Scene& /*scene*/) { Build(); }

}  // namespace brevo
