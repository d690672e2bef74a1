#include "game/play/AutoPlayer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/play/AutoSteering.hpp"
#include "game/play/BrevoGameScene.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/GameStep.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/UpgradeItem.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>

namespace brevo {
namespace {

const glm::vec2 FINGER_HOME{AutoPlayer::FINGER_HOME_X, AutoPlayer::FINGER_HOME_Y};
constexpr float FINGER_MIN_X = 40.0f;
constexpr float FINGER_MAX_X = 500.0f;
constexpr int DRAG_FRAMES_BEFORE_RETRY = 10;

bool RunOver(GameStep step) { return step == GameStep::Win || step == GameStep::End; }

}  // namespace

AutoPlayer* AutoPlayer::Install(const Options& options) {
  for (AutoPlayer* old : engine::FindObjectsOfType<AutoPlayer>(true)) engine::Destroy(old->gameObject());
  engine::GameObject* holder = engine::GameObject::Create("[AutoPlayer]");
  holder->SetHidden(true);
  engine::DontDestroyOnLoad(holder);
  AutoPlayer* bot = holder->AddComponent<AutoPlayer>();
  bot->options = options;
  return bot;
}

std::string AutoPlayer::ToJson(const LevelRecord& r) {
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["won"] = r.won;
  j["fruit"] = r.fruit;
  j["multiplier"] = r.multiplier;
  j["gold"] = r.gold;
  j["diamonds"] = r.diamonds;
  j["simulated_seconds"] = std::round(r.simulatedSeconds * 1000.0) / 1000.0;
  j["wall_seconds"] = std::round(r.wallSeconds * 1000.0) / 1000.0;
  j["steering_pixels"] = std::round(r.steeringPixels * 10.0) / 10.0;
  if (r.closestPass) {
    j["closest_pass"] = std::round(static_cast<double>(*r.closestPass) * 1000.0) / 1000.0;
  } else {
    j["closest_pass"] = nullptr;
  }
  j["dialogs"] = r.dialogs;
  j["upgrades"] = r.upgrades;
  return j.dump();
}

void AutoPlayer::Awake() { dialogs_.Listen(); }

void AutoPlayer::Update() {
  if (finished_) return;
  // The bot lives outside the game scene: it plays the view of whichever scene is active.
  BrevoGameView* view = ActiveView();
  if (phase_ == Phase::LastFlow) {
    LastFlow(view);
    return;
  }
  if (phase_ != Phase::WaitView && (!view || view != view_.Get())) {
    EndLevel();
    if (phase_ == Phase::LastFlow) return;
  }
  if (phase_ != Phase::WaitView && phase_ != Phase::Over && engine::Time::time() - simStart_ > options.levelTimeout) {
    TimedOut();
    return;
  }
  switch (phase_) {
    case Phase::WaitView:
      if (view) {
        BeginLevel(*view);
      } else {
        dialogs_.Update();
      }
      break;
    case Phase::Press:
    case Phase::Drag:
      Starting(*view);
      break;
    case Phase::Run:
      if (RunOver(view->gameStep())) {
        Finish(*view);
      } else {
        Steer(*view);
      }
      break;
    case Phase::Over:
      // The blade runs on over the steps after the finish; what counts is what the result took
      // when it opened.
      if (!DialogManager::Instance()->HasDialog()) {
        current_.fruit = view->collectedFruit();
        current_.multiplier = view->rewardMulti();
        current_.gold = view->goldCount();
      }
      dialogs_.Update();
      break;
    case Phase::LastFlow:
      break;
  }
}

BrevoGameView* AutoPlayer::ActiveView() {
  engine::Scene* scene = &engine::Engine::Get().scenes().activeScene();
  // A scene holds one game view: while the one found last still lives, stands at the root of the
  // active scene and is not being torn down, it is the one a search would find.
  if (BrevoGameView* seen = seenView_.Get()) {
    const engine::GameObject* holder = seen->gameObject();
    if (seen->isLive() && !seen->isTearingDown() && holder->parentObject() == nullptr && holder->scene() == scene) {
      return seen;
    }
  }
  BrevoGameView* found = BrevoGameView::InScene(scene);
  seenView_ = found;
  return found;
}

void AutoPlayer::BeginLevel(BrevoGameView& view) {
  if (level_ == 0) level_ = options.firstLevel;
  if (view_.Get() == &view) return;  // the scene we asked to leave has not gone yet
  view_ = &view;
  if (PlayerMan::Instance()->GetLevel() != level_) {
    GoToLevel(level_);
    return;
  }
  current_ = LevelRecord{};
  current_.level = level_;
  simStart_ = engine::Time::time();
  wallStart_ = std::chrono::steady_clock::now();
  phase_ = Phase::Press;
}

void AutoPlayer::Starting(BrevoGameView& view) {
  if (view.gameStep() == GameStep::Start) {
    Emit();  // the flow after the previous level ends here
    phase_ = Phase::Run;
    steering_.Track();
    return;
  }
  if (RunOver(view.gameStep())) {
    Finish(view);
    return;
  }
  if (dialogs_.Update()) return;
  if (phase_ == Phase::Press) {
    if (fingerDown_) {
      Lift();
      return;
    }
    if (BuyRewardUpgrade(view)) return;
    finger_ = FINGER_HOME;
    engine::Input::Get().InjectDown(FINGER, finger_);
    fingerDown_ = true;
    phase_ = Phase::Drag;
    dragFrames_ = 0;
    return;
  }
  if (dragFrames_ == 0) {
    finger_.x += START_DRAG;
    engine::Input::Get().InjectMove(FINGER, finger_);
  }
  // A drag the view did not see (it arrived while something else held the run) is tried again.
  if (++dragFrames_ > DRAG_FRAMES_BEFORE_RETRY) phase_ = Phase::Press;
}

void AutoPlayer::Steer(BrevoGameView& view) {
  engine::GameObject* blade = view.player.Get();
  engine::Rigidbody* body = view.playerRb();
  MeasurePass(blade);
  if (!options.steers) {
    // The idle bot lets go after the starting drag: nothing it does moves the blade sideways.
    Lift();
    return;
  }
  if (!blade || !body || view.steering().isBend()) {
    // The track turns under the blade; nothing to steer until it runs straight again.
    MoveFinger(0.0f);
    return;
  }
  const glm::vec3 pos = blade->transform()->position();
  steering_.Scan(pos, view.playerVelocity().z, AutoSteering::LOOK_AHEAD, ahead_);
  targetX_ = AutoSteering::ChooseTarget(pos.x, ahead_, view.RoadMoveMaxOffset);
  const float limit = AutoSteering::Alongside(pos.x, ahead_) ? AutoSteering::ALONGSIDE_SPEED : AutoSteering::STEER_SPEED;
  MoveFinger(AutoSteering::FingerOffset(pos.x, body->velocity().x, targetX_, view, limit));
}

void AutoPlayer::MeasurePass(engine::GameObject* blade) {
  if (!blade) return;
  const std::optional<float> room = steering_.ClosestObstacle(*blade);
  if (room && (!current_.closestPass || *room < *current_.closestPass)) current_.closestPass = room;
}

void AutoPlayer::Finish(BrevoGameView& view) {
  // The blade stopped where it met the obstacle, if any: that meeting is the closest pass.
  MeasurePass(view.player.Get());
  current_.won = view.gameStep() == GameStep::Win;
  current_.fruit = view.collectedFruit();
  current_.multiplier = view.rewardMulti();
  current_.gold = view.goldCount();
  Lift();
  if (!current_.won) {
    ReportLoss(view);
    anyLost_ = true;
    // A lost level is not played again: the result's reload brings the next one.
    if (level_ < options.lastLevel) PlayerMan::Instance()->ForceSetLevel(level_ + 1);
  }
  phase_ = Phase::Over;
}

void AutoPlayer::ReportLoss(BrevoGameView& view) {
  engine::GameObject* blade = view.player.Get();
  if (!blade) return;
  const glm::vec3 pos = blade->transform()->position();
  engine::Log::Warn("AutoPlayer: level {} lost with the blade at ({:.2f}, {:.2f}, {:.2f}), steering to {:.2f}", level_,
                    pos.x, pos.y, pos.z, targetX_);
  for (const Sighting& s : AutoSteering::ScanAhead(pos - glm::vec3(0.0f, 0.0f, 2.0f), view.playerVelocity().z, 4.0f)) {
    if (s.kind != Sighting::Kind::Obstacle) continue;
    engine::Log::Warn("AutoPlayer:   obstacle x {:.2f}..{:.2f} z {:.2f}..{:.2f} from the blade", s.xMin, s.xMax,
                      s.zNear - 2.0f, s.zFar - 2.0f);
  }
}

void AutoPlayer::TimedOut() {
  engine::Log::Warn("AutoPlayer: level {} not over after {} s, counted as lost", level_, options.levelTimeout);
  Lift();
  anyLost_ = true;
  phase_ = Phase::Over;
  if (level_ >= options.lastLevel) {
    EndLevel();
  } else {
    GoToLevel(level_ + 1);
  }
}

void AutoPlayer::EndLevel() {
  if (phase_ != Phase::Over) anyLost_ = true;  // the level went away before it was decided
  // A level whose run never started leaves the flow before it unreported: it ends here.
  Emit();
  current_.simulatedSeconds = engine::Time::time() - simStart_;
  current_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  done_ = current_;
  Lift();
  if (level_ >= options.lastLevel) {
    phase_ = Phase::LastFlow;
    lastFlowStart_ = engine::Time::time();
    settledSeconds_ = 0.0f;
    return;
  }
  phase_ = Phase::WaitView;
  ++level_;
}

void AutoPlayer::Emit() {
  if (!done_) return;
  LevelRecord r = std::move(*done_);
  done_.reset();
  r.diamonds = PlayerMan::Instance()->GetDiamonds();
  r.dialogs = dialogs_.TakeOpened();
  r.upgrades = std::move(upgradesBought_);
  upgradesBought_.clear();
  records.push_back(r);
  const std::string line = ToJson(r);
  if (output) {
    output(line);
  } else {
    std::cout << line << std::endl;
  }
}

void AutoPlayer::LastFlow(BrevoGameView* view) {
  const bool dialogOpen = dialogs_.Update();
  settledSeconds_ = view && !dialogOpen ? settledSeconds_ + engine::Time::deltaTime() : 0.0f;
  const bool settled = settledSeconds_ >= SETTLE_SECONDS;
  if (!settled && engine::Time::time() - lastFlowStart_ <= LAST_FLOW_TIMEOUT) return;
  if (!settled) {
    engine::Log::Warn("AutoPlayer: the flow after level {} did not end in {} s", level_, LAST_FLOW_TIMEOUT);
  }
  Emit();
  finished_ = true;
  engine::Engine::Get().RequestQuit(anyLost_ ? 1 : 0);
}

void AutoPlayer::MoveFinger(float dx) {
  engine::Input& input = engine::Input::Get();
  if (!fingerDown_) {
    finger_ = FINGER_HOME;
    input.InjectDown(FINGER, finger_);
    fingerDown_ = true;
    return;
  }
  if (dx == 0.0f) {
    // A move too small to steer by tells the view to stop pushing; a finger held still would not.
    wiggle_ = -wiggle_;
    finger_.x += wiggle_;
  } else if (finger_.x + dx < FINGER_MIN_X || finger_.x + dx > FINGER_MAX_X) {
    // Out of room on the screen: lift and put the finger down again in the middle.
    Lift();
    return;
  } else {
    finger_.x += dx;
    current_.steeringPixels += std::fabs(dx);
  }
  input.InjectMove(FINGER, finger_);
}

void AutoPlayer::Lift() {
  if (!fingerDown_) return;
  engine::Input::Get().InjectUp(FINGER, finger_);
  fingerDown_ = false;
}

bool AutoPlayer::BuyRewardUpgrade(BrevoGameView& view) {
  engine::GameObject* row = view.ndUpgrades.Get();
  if (row == nullptr) return false;
  const std::string name = BrevoGameScene::UpgradeButtonName(UpgradeType::RewardCount);
  engine::Button* button = AutoDialogs::FindButton(row, name);
  const UpgradeItem* item = button ? button->gameObject()->GetComponent<UpgradeItem>() : nullptr;
  // Only with diamonds: a video purchase would stand between the bot and every run.
  if (item == nullptr || item->isFull() || !item->IsDiamondEnough()) return false;
  // One purchase a frame, counted in frames rather than against the last dialog press, so that
  // how long an advert kept the clock running never changes when the run starts.
  engine::Log::Info("AutoPlayer: pressing {}", name);
  PlayerMan* profile = PlayerMan::Instance();
  const std::int32_t before = profile->GetUpgradeCount(UpgradeType::RewardCount);
  button->Click();
  if (profile->GetUpgradeCount(UpgradeType::RewardCount) > before) {
    upgradesBought_.emplace_back(UpgradeTypeName(UpgradeType::RewardCount));
  }
  return true;
}

void AutoPlayer::GoToLevel(int level) {
  PlayerMan::Instance()->ForceSetLevel(level);
  engine::Engine::Get().scenes().LoadScene(AppState::Instance()->ScenePrefix + "GameScene");
}

}  // namespace brevo
