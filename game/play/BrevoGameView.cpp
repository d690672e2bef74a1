#include "game/play/BrevoGameView.hpp"

#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Device.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/BrevoCameraFlow.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/play/LevelMeshesAhead.hpp"
#include "game/play/Success.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/PopupMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/StoreNotice.hpp"
#include "game/ui/UpgradeItem.hpp"
#include "game/util/Utils.hpp"

#include <cmath>
#include <string>

namespace brevo {
namespace {

constexpr const char* BANNER_PLACE = "bottom";
constexpr float NOTCH_TOP_SHIFT = 70.0f;
constexpr float FINAL_CAMERA_DROP = 0.8f;
constexpr float FINAL_CAMERA_SECONDS = 0.8f;
const glm::vec3 FOLLOW_LOCK{1.0f, 0.0f, 0.0f};
const glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

bool DialogOpen() { return DialogManager::Instance()->HasDialog(); }

BrevoCameraFlow* FlowOf(const engine::Handle<engine::GameObject>& go) {
  engine::GameObject* g = go.Get();
  return g ? g->GetComponent<BrevoCameraFlow>() : nullptr;
}

}  // namespace

BrevoGameView* BrevoGameView::Of(const engine::GameObject* member) {
  return member ? InScene(member->scene()) : nullptr;
}

BrevoGameView* BrevoGameView::InScene(const engine::Scene* scene) {
  if (!scene) return nullptr;
  // Asked every frame (the bot, the camera): no lists are made.
  for (const auto& root : scene->roots()) {
    for (const auto& c : root->components()) {
      if (c->isTearingDown()) continue;
      auto* view = dynamic_cast<BrevoGameView*>(c.get());
      if (view && view->live_) return view;
    }
  }
  return nullptr;
}

void BrevoGameView::Start() {
  // "UpdateDiamonds" and "GameHide" are not listened to: the counter follows the balance by
  // itself, and nothing of the run changes when the game goes to the background.
  events_.Listen(AppConstant::UpdateSkin, TTListenerSelector(this, &BrevoGameView::OnUpdateSkin));
  config_ = GameMan::Instance()->GetLevelConfig();
  engine::Physics::SetGravity(engine::Physics::gravity() * gravityScale);
  gravityApplied_ = true;
  live_ = true;
  Init();
  GameMan::Instance()->OnGameStart();
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
}

void BrevoGameView::Init() {
  if (Utils::IsNotchScreen()) {
    if (engine::GameObject* top = ndTopUI.Get()) {
      engine::RectTransform* rect = engine::RectTransform::Of(top);
      rect->SetAnchoredPosition(rect->anchoredPosition() - glm::vec2(0.0f, NOTCH_TOP_SHIFT));
    }
  }
  SetActive(logo, true);
  SetActive(ndSkin, true);
  SetActive(ndUpgrades, true);
  SetActive(ndPause, false);
  SetActive(ndSkip, true);
  OnUpdateSkin();
  InitGrids();
  InitView();
  if (engine::GameObject* p = player.Get()) playerRb_ = p->GetComponent<engine::Rigidbody>();
  if (!playerRb_) engine::Log::Error("BrevoGameView: the blade has no rigid body");
  playerVelocity_ = glm::vec3(0.0f, 0.0f, GameMoveSpeed);
  ConfigMan::Instance()->ReloadABTest();
  // The prices may have changed with the table: a button must not charge the price it read before.
  if (engine::GameObject* upgrades = ndUpgrades.Get()) {
    for (UpgradeItem* item : upgrades->GetComponentsInChildren<UpgradeItem>(true)) item->Refresh();
  }
  gameStep_ = GameStep::TapToStart;
}

void BrevoGameView::OnUpdateSkin() {
  engine::GameObject* gear = ndGear.Get();
  if (!gear) return;
  auto* renderer = gear->GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::Log::Warn("BrevoGameView: the blade model has no renderer: {}", gear->name());
    return;
  }
  const std::string path = AppState::Instance()->GamePrefix + "3DModels/gear_" + std::to_string(PlayerMan::Instance()->GetCurrentSkinId());
  renderer->SetMesh(path);
  renderer->SetMaterials({engine::Material::Load(path)});
}

void BrevoGameView::Update() {
  if (stopped_) return;
  switch (gameStep_) {
    case GameStep::TapToStart:
      if (DialogOpen()) break;
      // Before the run starts: the notice cannot interrupt a run in progress.
      if (StoreNotice::ShowIfDue()) break;
      if (!autoPopupChecked_) {
        // Once per view, on the first frame the player could start the run: what the scheduler
        // shows here (expired trials, the daily bonus) meets the player before the run.
        autoPopupChecked_ = true;
        PopupMan::Instance()->CheckAutoPopup();
        if (DialogOpen()) break;
      }
      ProcessTouches();
      ProcessKeys();
      break;
    case GameStep::Revive:
      gameStep_ = GameStep::PreStart;
      break;
    case GameStep::Win:
      if (engine::Rigidbody* rb = playerRb_.Get()) {
        rb->SetVelocity({playerVelocity_.x, rb->velocity().y, playerVelocity_.z});
      }
      break;
    case GameStep::Start:
      if (RunStep(engine::Time::deltaTime())) {
        ProcessTouches();
        ProcessKeys();
      }
      break;
    default:
      break;
  }
}

SteeringTuning BrevoGameView::Tuning() const {
  SteeringTuning t;
  t.forwardSpeed = playerVelocity_.z;
  t.roadHalfWidth = RoadMoveMaxOffset;
  t.roadFriction = roadFriction;
  t.moveMulti = moveMulti;
  t.turnSpeed = turnSpeed;
  t.maxSpeed = maxSpeed;
  t.bendRotateSpeed = bendRotateSpeed;
  return t;
}

bool BrevoGameView::RunStep(float dt) {
  UpdateLevelProgress();
  if (DialogOpen()) return false;
  engine::Rigidbody* rb = playerRb_.Get();
  if (!rb) return true;
  engine::GameObject* blade = player.Get();
  SteeringFrame frame;
  frame.velocity = rb->velocity();
  frame.x = blade ? blade->transform()->position().x : 0.0f;
  frame.moveOffsetX = finger_.moveOffsetX();
  frame.dt = dt;
  const bool turning = steering_.isBend();
  const SteeringResult out = steering_.Step(Tuning(), frame);
  if (turning) {
    if (engine::GameObject* level = ndLevel.Get()) {
      level->transform()->RotateAround(steering_.bendRotatePoint(), WORLD_UP, out.bendTurn);
    }
  }
  engine::Transform* t = blade ? blade->transform() : nullptr;
  if (t && out.edgeX) t->SetPosition({*out.edgeX, t->position().y, t->position().z});
  rb->SetVelocity(out.velocity);
  if (t) {
    glm::vec3 euler = t->eulerAngles();
    euler.y = out.yaw;
    t->SetEulerAngles(euler);
  }
  progress_.Add(out.distance);
  return true;
}

void BrevoGameView::ProcessKeys() {
  engine::Input& input = engine::Input::Get();
  // Escape in a run is the pause button (a dialog on top would have taken it first).
  if (gameStep_ == GameStep::Start && input.TakeKeyDown(engine::Key::Escape)) {
    OnPauseClicked();
    return;
  }
  const float dir = (input.GetKey(engine::Key::Right) || input.GetKey(engine::Key::D) ? 1.0f : 0.0f) -
                    (input.GetKey(engine::Key::Left) || input.GetKey(engine::Key::A) ? 1.0f : 0.0f);
  if (dir == 0.0f || !input.touches().empty()) {
    // Keys up, or a finger on the screen, which steers instead.
    if (keyFinger_) finger_.Ended();
    keyFinger_.reset();
    return;
  }
  // A held key is a finger dragged sideways at a steady speed, from the middle of the screen.
  const glm::vec2 screen(static_cast<float>(engine::Device::ScreenWidth()), static_cast<float>(engine::Device::ScreenHeight()));
  if (!keyFinger_) {
    keyFinger_ = glm::vec2(screen.x * 0.5f, screen.y * 0.75f);
    finger_.Began(*keyFinger_, gameStep_);
  }
  keyFinger_->x += dir * KEY_STEER_SCREENS_PER_SECOND * screen.x * engine::Time::deltaTime();
  if (finger_.Moved(*keyFinger_, gameStep_)) OnStartClicked();
}

void BrevoGameView::ProcessTouches() {
  for (const engine::Touch& touch : engine::Input::Get().touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        finger_.Began(touch.position, gameStep_);
        break;
      case engine::TouchPhase::Moved:
        if (finger_.Moved(touch.position, gameStep_)) OnStartClicked();
        break;
      case engine::TouchPhase::Stationary:
        // A finger held still after a move keeps steering.
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        finger_.Ended();
        break;
    }
  }
}

void BrevoGameView::OnStartClicked() {
  SetActive(tapToStart, false);
  SetActive(logo, false);
  SetActive(ndLevelProgress, true);
  SetActive(ndLevelStep, false);
  SetActive(ndSkin, false);
  SetActive(ndUpgrades, false);
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->StartFlow(FOLLOW_LOCK);
  if (BrevoCameraFlow* flow = FlowOf(bg)) flow->StartFlow(FOLLOW_LOCK);
  SetActive(ndSetting, false);
  SetActive(ndBack, false);
  SetActive(ndClear, false);
  SetActive(ndPause, true);
  if (engine::Rigidbody* rb = playerRb_.Get()) rb->SetFreezeRotation(true);
  gameStep_ = GameStep::Start;
}

// --- end of the run ---

void BrevoGameView::OnGameSuccess() {
  if (IsRunning()) ShowSuccessView();
}

void BrevoGameView::SwitchWin() { ShowSuccessView(); }

void BrevoGameView::ShowSuccessView() {
  // A run is won once: leaving the top step after the finish must not count a second win (the
  // level would be raised twice and a second result opened).
  if (gameStep_ == GameStep::Win) return;
  gameStep_ = GameStep::Win;
  HideRunControls();
  if (engine::GameObject* p = player.Get()) p->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->flowed = false;
  if (BrevoLevelComponent* level = levelComp_.Get()) {
    engine::GameObject* finish = level->success.Get();
    Success* marker = finish ? finish->GetComponent<Success>() : nullptr;
    if (marker) SetActive(marker->effect, true);
  }
  AudioPlayer::Instance()->PlayEffectByKey("level_win");
  AudioPlayer::Instance()->VibrateShort();
  GameMan::Instance()->OnGameWin();
  StartCoroutine(DelayShowAds());
}

engine::Routine BrevoGameView::DelayShowAds() {
  co_await engine::WaitForSeconds(WIN_ADS_DELAY);
  engine::Handle<BrevoGameView> self(this);
  const bool shown = AdsManager::Instance()->ShowInterstitial(AdsPlace::Pass, [self] {
    if (BrevoGameView* view = self.Get()) view->StartCoroutine(view->DelayShowWin());
  });
  if (!shown) StartCoroutine(DelayShowWin());
}

engine::Routine BrevoGameView::DelayShowWin() {
  co_await engine::WaitForSeconds(WIN_RESULT_DELAY);
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
  BrevoResultComponent::CreateAndPop(true, config_.id, collectedFruit(), static_cast<float>(rewardMulti_), nullptr);
}

void BrevoGameView::OnGameFail(engine::GameObject* obstacle) {
  // The blade has two contact routers and either may hear the obstacle first; the one that ends
  // the run may not know it, so the failure keeps the first obstacle reported for it.
  const bool sameFailure = gameStep_ == GameStep::End && !failObstacle_.IsAlive();
  if (obstacle && (IsRunning() || sameFailure)) failObstacle_ = obstacle;
  SwitchLose();
}

void BrevoGameView::SwitchLose() {
  if (IsRunning()) ShowFailView();
}

void BrevoGameView::ShowFailView() {
  AudioPlayer::Instance()->PlayEffectByKey("die");
  AudioPlayer::Instance()->VibrateShort();
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->flowed = false;
  gameStep_ = GameStep::End;
  HideRunControls();
  GameMan::Instance()->OnGameEnd(GetLevelProgress());
  StartCoroutine(DelayShowFail());
}

engine::Routine BrevoGameView::DelayShowFail() {
  gameStep_ = GameStep::End;
  co_await engine::WaitForSeconds(FAIL_RESULT_DELAY);
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
  // The result view offers a revive only to an opener that can take it: this run goes on from
  // where it stopped when the revive video was watched.
  engine::Handle<BrevoGameView> self(this);
  BrevoResultComponent::CreateAndPop(false, config_.id, collectedFruit(), 0.0f, [self](bool revived) {
    if (BrevoGameView* view = self.Get(); view && revived) view->ReviveRun();
  });
}

void BrevoGameView::ReviveRun() {
  if (gameStep_ != GameStep::End) return;
  engine::Log::Info("BrevoGameView revived at distance {}", progress_.moveDistance());
  if (engine::GameObject* obstacle = failObstacle_.Get()) engine::Destroy(obstacle);
  failObstacle_.Reset();
  // The blade waits where it stopped until the player drags again, as at the start of a run, so
  // nobody is thrown back into the road at full speed.
  if (engine::Rigidbody* rb = playerRb_.Get()) rb->SetVelocity(glm::vec3(0.0f));
  finger_.Release();
  steering_.ClearAcceleration();
  SetActive(tapToStart, true);
  SetActive(ndSkip, true);
  stopped_ = false;
  gameStep_ = GameStep::TapToStart;
}

void BrevoGameView::HideRunControls() {
  // The run is decided: the result view offers what comes next, skip included.
  SetActive(ndPause, false);
  SetActive(ndSkip, false);
}

void BrevoGameView::PauseGame() {
  if (!stopped_ && gameStep_ != GameStep::End) stopped_ = true;
}

void BrevoGameView::ResumeGame() { stopped_ = false; }

void BrevoGameView::OnGetFinalReward() {
  engine::GameObject* cam = camera.Get();
  if (!cam) return;
  gameStep_ = GameStep::MoveCamera;
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->StopFlow();
  engine::Transform* t = cam->transform();
  const glm::vec3 pos = t->position();
  engine::Tweens::Move(t, {0.0f, pos.y - FINAL_CAMERA_DROP, pos.z}, FINAL_CAMERA_SECONDS);
  engine::Handle<BrevoGameView> self(this);
  engine::Tweens::Rotate(t, {t->eulerAngles().x, 0.0f, 0.0f}, FINAL_CAMERA_SECONDS)->OnComplete([self] {
    BrevoGameView* view = self.Get();
    if (!view) return;
    view->gameStep_ = GameStep::PreWin;
    if (BrevoCameraFlow* flow = FlowOf(view->camera)) flow->StartFlow(FOLLOW_LOCK);
  });
}

// --- lifetime and events ---

void BrevoGameView::OnUpdateSkin(const TTEvent& /*e*/) { OnUpdateSkin(); }

void BrevoGameView::OnDestroy() {
  // Only what Start did is undone: a view that never ran leaves the world gravity alone.
  if (gravityApplied_ && gravityScale != 0.0f) engine::Physics::SetGravity(engine::Physics::gravity() / gravityScale);
  gravityApplied_ = false;
  live_ = false;
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
  Utils::DoGC(false);
  // A level change: the next level is parsed on a worker, after the clean-up, while its scene builds.
  // When this level read it ahead, those documents are kept instead of being parsed again.
  if (engine::Engine::Get().scenes().incomingScene() == GAME_SCENE) {
    const std::string next = LevelCheck::TemplatePath(GameMan::Instance()->GetLevelConfig().id);
    for (auto& [path, doc] : LevelMeshesAhead::TakeRead(next)) engine::TemplateCache::Put(path, std::move(doc));
    engine::TemplateCache::Preload(next);
  }
}

}  // namespace brevo
