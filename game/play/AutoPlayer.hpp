#pragma once
// The bot that plays (--autoplay). It plays through the same input as a player: it starts each run
// with a drag, steers with injected finger moves towards what it reads on the road ahead, and
// presses dialog buttons by name. At the end of each level it prints one JSON line to stdout, and
// after the last level it asks the engine to quit: 0 when every level was won, 1 otherwise.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/play/AutoSteering.hpp"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace brevo {

class BrevoGameView;

class AutoPlayer : public engine::Component {
 public:
  struct Options {
    int firstLevel = 1;
    int lastLevel = 10;
    // Buttons pressed when a dialog is up, first found first pressed.
    std::vector<std::string> buttonNames = {"btnClaim", "btnNext", "btnContinue", "btnYes", "btnOk", "btnNoThanks",
                                            "btnDailyClaim", "btnSkip", "btnClose", "btnRestart", "btnRetry",
                                            "btnGetItemOk", "btnGetItemClose", "btnGetItem3DOk", "btnBoxClose",
                                            "btnNoticeOk", "btnNoticeConfirm", "btnNoticeClose", "btnLackClose",
                                            "btnChestFinish", "btnChestOpen", "btnChestClose"};
    // A level not over after this much game time counts as lost.
    float levelTimeout = 300.0f;
  };

  struct LevelRecord {
    std::int32_t level = 0;
    bool won = false;
    std::int32_t fruit = 0;
    std::int32_t multiplier = 0;
    std::int32_t gold = 0;
    std::int32_t diamonds = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
  };

  static constexpr int FINGER = 9;
  // Where the finger goes down: low in the middle of the screen, clear of the top bar's buttons.
  static constexpr float FINGER_HOME_X = 270.0f;
  static constexpr float FINGER_HOME_Y = 760.0f;
  static constexpr float START_DRAG = 12.0f;  // pixels, more than the view's start threshold
  static constexpr float BUTTON_INTERVAL = 0.5f;

  // Puts a bot on a hidden object that survives scene loads; replaces an earlier one.
  static AutoPlayer* Install(const Options& options);

  Options options;
  std::vector<LevelRecord> records;
  // Where each finished level's line goes; stdout unless a test listens.
  std::function<void(const std::string&)> output;

  void Update() override;

  bool finished() const { return finished_; }
  bool anyLost() const { return anyLost_; }
  float targetX() const { return targetX_; }
  static std::string ToJson(const LevelRecord& r);

 private:
  enum class Phase { WaitView, Press, Drag, Run, Over };

  void BeginLevel(BrevoGameView& view);
  void Starting(BrevoGameView& view);
  void Steer(BrevoGameView& view);
  void Finish(BrevoGameView& view);
  void EndLevel();
  void TimedOut();
  // What the blade ran into, for the log.
  void ReportLoss(BrevoGameView& view);
  void MoveFinger(float dx);
  void Lift();
  // Clicks the first named button showing under "Canvas"; false when there is none.
  bool PressDialogButton();
  // Before a run: buys the reward upgrade on its button while the balance pays for it.
  bool BuyRewardUpgrade(BrevoGameView& view);
  void GoToLevel(int level);

  Phase phase_ = Phase::WaitView;
  engine::Handle<BrevoGameView> view_;
  int level_ = 0;
  bool finished_ = false;
  bool anyLost_ = false;
  bool fingerDown_ = false;
  glm::vec2 finger_{0.0f};
  float wiggle_ = 0.5f;
  float targetX_ = 0.0f;
  float lastPress_ = -1.0f;
  engine::Handle<engine::GameObject> lastPressed_;  // the dialog of that press
  int dragFrames_ = 0;
  AutoSteering steering_;
  LevelRecord current_;
  float simStart_ = 0.0f;
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace brevo
