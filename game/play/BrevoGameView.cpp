#include "game/play/BrevoGameView.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/play/BrevoCameraFlow.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/Success.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/util/Utils.hpp"

#include <cmath>
#include <string>

namespace brevo {
namespace {

constexpr const char* UPDATE_DIAMONDS = "UpdateDiamonds";
constexpr const char* BANNER_PLACE = "bottom";
constexpr float NOTCH_TOP_SHIFT = 70.0f;
constexpr float RAD_TO_DEG = 57.29578f;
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

void BrevoGameView::Start() {
  Subscribe();
  config = GameMan::Instance()->GetLevelConfig();
  engine::Physics::SetGravity(engine::Physics::gravity() * gravityScale);
  gravityApplied_ = true;
  instance = this;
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
  OnUpdateSkin();
  InitGrids();
  InitView();
  if (engine::GameObject* p = player.Get()) playerRb = p->GetComponent<engine::Rigidbody>();
  if (!playerRb) engine::Log::Error("BrevoGameView: the blade has no rigid body");
  playerVelocity = glm::vec3(0.0f, 0.0f, GameMoveSpeed);
  ConfigMan::Instance()->ReloadABTest();
  gameStep = GameStep::TapToStart;
}

void BrevoGameView::OnUpdateSkin() {
  engine::GameObject* gear = ndGear.Get();
  if (!gear) return;
  auto* renderer = gear->GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    engine::Log::Warn("BrevoGameView: the blade model has no renderer: {}", gear->name());
    return;
  }
  const std::string path = AppConstant::GamePrefix + "3DModels/gear_" + std::to_string(PlayerMan::Instance()->GetCurrentSkinId());
  renderer->SetMesh(path);
  renderer->SetMaterials({engine::Material::Load(path)});
}

void BrevoGameView::Update() {
  if (stopped) return;
  switch (gameStep) {
    case GameStep::TapToStart:
      if (!DialogOpen()) ProcessTouches();
      break;
    case GameStep::Revive:
      gameStep = GameStep::PreStart;
      break;
    case GameStep::Win:
      if (engine::Rigidbody* rb = playerRb.Get()) {
        rb->SetVelocity({playerVelocity.x, rb->velocity().y, playerVelocity.z});
      }
      break;
    case GameStep::Start:
      if (RunStep(engine::Time::deltaTime())) ProcessTouches();
      break;
    default:
      break;
  }
}

bool BrevoGameView::RunStep(float dt) {
  UpdateLevelProgress();
  if (DialogOpen()) return false;
  engine::Rigidbody* rb = playerRb.Get();
  if (!rb) return true;
  const glm::vec3 v = rb->velocity();
  const float fwd = TurnBend(dt);
  float lat = SteerLateral(v.x, dt);
  lat = ClampToRoad(lat);
  rb->SetVelocity({lat, v.y, fwd});
  SetHeading(lat);
  moveDistance += glm::length(glm::vec3(lat, v.y, fwd)) * dt;
  return true;
}

float BrevoGameView::TurnBend(float dt) {
  if (!isBend) return playerVelocity.z;
  float step = bendRotateSpeed * dt;
  if (bendRotation < 0.0f) step = -step;
  if (std::fabs(rotation + step) > std::fabs(bendRotation)) {
    step = bendRotation - rotation;
    rotation = bendRotation;
    isBend = false;
  } else {
    rotation += step;
  }
  if (engine::GameObject* level = ndLevel.Get()) level->transform()->RotateAround(bendRotatePoint, WORLD_UP, step);
  return 0.0f;
}

float BrevoGameView::SteerLateral(float lat, float dt) {
  if (moveOffsetX > 0.0f && lat < 0.0f) {
    lat = turnSpeed;
  } else if (moveOffsetX < 0.0f && lat > 0.0f) {
    lat = -turnSpeed;
  }
  // Friction opposes the drift; with no drift at all the last acceleration stays, so a finger
  // pressing from a standstill builds up speed frame after frame.
  if (lat > 0.0f) {
    xAccelerate = -roadFriction;
  } else if (lat < 0.0f) {
    xAccelerate = roadFriction;
  }
  xAccelerate += moveOffsetX * moveMulti;
  lat += xAccelerate * dt;
  if (std::fabs(lat) > maxSpeed) lat = std::copysign(maxSpeed, lat);
  return lat;
}

float BrevoGameView::ClampToRoad(float lat) {
  engine::GameObject* p = player.Get();
  if (!p) return lat;
  glm::vec3 pos = p->transform()->position();
  if (pos.x <= -RoadMoveMaxOffset) {
    pos.x = -RoadMoveMaxOffset;
    p->transform()->SetPosition(pos);
    if (lat < 0.0f) lat = 0.0f;
  } else if (pos.x >= RoadMoveMaxOffset) {
    pos.x = RoadMoveMaxOffset;
    p->transform()->SetPosition(pos);
    if (lat > 0.0f) lat = 0.0f;
  }
  return lat;
}

void BrevoGameView::SetHeading(float lat) {
  engine::GameObject* p = player.Get();
  if (!p) return;
  // The configured forward speed, also during a bend when the blade has no forward motion, so the
  // blade keeps facing where it steers. A zero forward speed would divide by zero: face sideways.
  const float fwd = playerVelocity.z;
  float yaw = 0.0f;
  if (fwd != 0.0f) {
    yaw = std::atan(lat / fwd) * RAD_TO_DEG;
  } else if (lat != 0.0f) {
    yaw = std::copysign(90.0f, lat);
  }
  glm::vec3 euler = p->transform()->eulerAngles();
  euler.y = yaw;
  p->transform()->SetEulerAngles(euler);
}

void BrevoGameView::ProcessTouches() {
  for (const engine::Touch& touch : engine::Input::Get().touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        if (gameStep == GameStep::TapToStart || gameStep == GameStep::Start) {
          lastTouchLocation = glm::vec3(touch.position, 0.0f);
          hasTouch = true;
          moveOffsetX = 0.0f;
        } else {
          hasTouch = false;
        }
        break;
      case engine::TouchPhase::Moved: {
        if (!hasTouch) break;
        const float dx = touch.position.x - lastTouchLocation.x;
        if (gameStep == GameStep::TapToStart) {
          if (std::fabs(dx) > START_DRAG_PIXELS) {
            lastTouchLocation = glm::vec3(touch.position, 0.0f);
            OnStartClicked();
          }
        } else if (gameStep == GameStep::Start) {
          lastTouchLocation = glm::vec3(touch.position, 0.0f);
          moveOffsetX = std::fabs(dx) > STEER_DEAD_PIXELS ? dx : 0.0f;
        }
        break;
      }
      case engine::TouchPhase::Stationary:
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (hasTouch) {
          hasTouch = false;
          moveOffsetX = 0.0f;
        }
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
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->StartFlow(FOLLOW_LOCK);
  if (BrevoCameraFlow* flow = FlowOf(bg)) flow->StartFlow(FOLLOW_LOCK);
  SetActive(ndSetting, false);
  if (engine::Rigidbody* rb = playerRb.Get()) rb->SetFreezeRotation(true);
  gameStep = GameStep::Start;
}

void BrevoGameView::OnBendStart(Dir dir, const glm::vec3& center) {
  if (isBend) return;
  rotation = 0.0f;
  isBend = true;
  bendRotation = dir == Dir::Left ? 90.0f : -90.0f;
  bendRotatePoint = center;
}

void BrevoGameView::OnBendEnd() { isBend = false; }

void BrevoGameView::OnRoadContact(engine::GameObject* /*road*/) { SetActive(playerTrail, true); }

void BrevoGameView::OnRoadContactExit() { SetActive(playerTrail, false); }

// --- end of the run ---

void BrevoGameView::OnGameSuccess() {
  if (gameStep == GameStep::Start) ShowSuccessView();
}

void BrevoGameView::SwitchWin() { ShowSuccessView(); }

void BrevoGameView::ShowSuccessView() {
  // A run is won once: leaving the top step after the finish must not count a second win (the
  // level would be raised twice and a second result opened).
  if (gameStep == GameStep::Win) return;
  gameStep = GameStep::Win;
  if (engine::GameObject* p = player.Get()) p->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->flowed = false;
  if (BrevoLevelComponent* level = levelComp.Get()) {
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
  BrevoResultComponent::CreateAndPop(true, config.id, collectedFruit, static_cast<float>(rewardMulti), nullptr);
}

void BrevoGameView::OnGameFail(engine::GameObject* obstacle) {
  // The blade has two contact routers and either may hear the obstacle first; the one that ends
  // the run may not know it, so the failure keeps the first obstacle reported for it.
  const bool sameFailure = gameStep == GameStep::End && !failObstacle_.IsAlive();
  if (obstacle && (gameStep == GameStep::Start || sameFailure)) failObstacle_ = obstacle;
  SwitchLose();
}

void BrevoGameView::ReviveRun() {
  if (gameStep != GameStep::End) return;
  engine::Log::Info("BrevoGameView revived at distance {}", moveDistance);
  if (engine::GameObject* obstacle = failObstacle_.Get()) engine::Destroy(obstacle);
  failObstacle_.Reset();
  // The blade waits where it stopped until the player drags again, as at the start of a run, so
  // nobody is thrown back into the road at full speed.
  if (engine::Rigidbody* rb = playerRb.Get()) rb->SetVelocity(glm::vec3(0.0f));
  hasTouch = false;
  moveOffsetX = 0.0f;
  xAccelerate = 0.0f;
  SetActive(tapToStart, true);
  stopped = false;
  gameStep = GameStep::TapToStart;
}

void BrevoGameView::SwitchLose() {
  if (gameStep != GameStep::Start) return;
  AudioPlayer::Instance()->PlayEffectByKey("die");
  AudioPlayer::Instance()->VibrateShort();
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->flowed = false;
  gameStep = GameStep::End;
  ShowFailView();
}

void BrevoGameView::ShowFailView() {
  GameMan::Instance()->OnGameEnd(GetLevelProgress());
  StartCoroutine(DelayShowFail());
}

engine::Routine BrevoGameView::DelayShowFail() {
  gameStep = GameStep::End;
  co_await engine::WaitForSeconds(FAIL_RESULT_DELAY);
  AdsManager::Instance()->ShowBannerAd(BANNER_PLACE);
  // The result view offers a revive only to an opener that can take it: this run goes on from
  // where it stopped when the revive video was watched.
  engine::Handle<BrevoGameView> self(this);
  BrevoResultComponent::CreateAndPop(false, config.id, collectedFruit, 0.0f, [self](bool revived) {
    if (BrevoGameView* view = self.Get(); view && revived) view->ReviveRun();
  });
}

void BrevoGameView::PauseGame() {
  if (!stopped && gameStep != GameStep::End) stopped = true;
}

void BrevoGameView::ResumeGame() { stopped = false; }

void BrevoGameView::OnGetFinalReward() {
  engine::GameObject* cam = camera.Get();
  if (!cam) return;
  gameStep = GameStep::MoveCamera;
  if (BrevoCameraFlow* flow = FlowOf(camera)) flow->StopFlow();
  engine::Transform* t = cam->transform();
  const glm::vec3 pos = t->position();
  engine::Tweens::Move(t, {0.0f, pos.y - FINAL_CAMERA_DROP, pos.z}, FINAL_CAMERA_SECONDS);
  engine::Handle<BrevoGameView> self(this);
  engine::Tweens::Rotate(t, {t->eulerAngles().x, 0.0f, 0.0f}, FINAL_CAMERA_SECONDS)->OnComplete([self] {
    BrevoGameView* view = self.Get();
    if (!view) return;
    view->gameStep = GameStep::PreWin;
    if (BrevoCameraFlow* flow = FlowOf(view->camera)) flow->StartFlow(FOLLOW_LOCK);
  });
}

// --- lifetime and events ---

void BrevoGameView::Subscribe() {
  events_.Listen(AppConstant::GameHide, TTListenerSelector(this, &BrevoGameView::OnGameHide));
  events_.Listen(AppConstant::UpdateSkin, TTListenerSelector(this, &BrevoGameView::OnUpdateSkin));
  events_.Listen(UPDATE_DIAMONDS, TTListenerSelector(this, &BrevoGameView::OnUpdateDiamonds));
}

void BrevoGameView::OnUpdateSkin(const TTEvent& /*e*/) { OnUpdateSkin(); }
void BrevoGameView::OnUpdateDiamonds(const TTEvent& /*e*/) {}
void BrevoGameView::OnGameHide(const TTEvent& /*e*/) {}

void BrevoGameView::OnDestroy() {
  // Only what Start did is undone: a view that never ran leaves the world gravity alone.
  if (gravityApplied_ && gravityScale != 0.0f) engine::Physics::SetGravity(engine::Physics::gravity() / gravityScale);
  gravityApplied_ = false;
  if (instance.Get() == this) instance.Reset();
  // While the engine shuts down the managers are going too; asking for one would make a new one.
  if (engine::Engine::Get().shuttingDown()) return;
  if (AudioPlayer::HasInstance()) AudioPlayer::Instance()->ClearAll();
  if (DialogManager::HasInstance()) DialogManager::Instance()->CloseAll();
  Utils::DoGC(false);
}

}  // namespace brevo
