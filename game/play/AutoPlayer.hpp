#pragma once
// The bot that plays (--autoplay). It plays through the same input as a player: it starts each run
// with a drag, steers with injected finger moves towards what it reads on the road ahead, goes
// through every dialog as a keen player would (AutoDialogs) and buys the reward upgrade before a
// run while its diamonds pay for it. It prints one JSON line per level to stdout, once the flow
// after the level is over: when the next level's run starts, or after the last level when the
// next game view stands with no dialog open. Then it asks the engine to quit: 0 when every level
// was won, 1 otherwise. An idle bot (Options::steers false) only makes the starting drag, so what a
// level asks of a player shows in what it loses. Each line measures the level's difficulty as the
// bot met it: how far the finger moved sideways and how close the blade came to an obstacle.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/play/AutoDialogs.hpp"
#include "game/play/AutoSteering.hpp"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brevo {

class BrevoGameView;

class AutoPlayer : public engine::Component {
 public:
  struct Options {
    int firstLevel = 1;
    int lastLevel = 10;
    // A level not over after this much game time counts as lost.
    float levelTimeout = 300.0f;
    // False: the idle bot, which only makes the starting drag and then lets the blade run.
    bool steers = true;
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
    // Sideways finger travel in the run, in pixels: how much steering the level asked for.
    double steeringPixels = 0.0;
    // The least room between the blade's collider and an obstacle's over the run (world units);
    // none when no obstacle came within the bot's sight.
    std::optional<float> closestPass;
    // The dialogs opened from this level's run (the first level: from the bot's start) to the
    // next level's run, by template name, in order; and the upgrades bought in that time.
    std::vector<std::string> dialogs;
    std::vector<std::string> upgrades;
  };

  static constexpr int FINGER = 9;
  // Where the finger goes down: low in the middle of the screen, clear of the top bar's buttons.
  static constexpr float FINGER_HOME_X = 270.0f;
  static constexpr float FINGER_HOME_Y = 760.0f;
  static constexpr float START_DRAG = 12.0f;  // pixels, more than the view's start threshold
  // After the last level: how long the next game view must stand with no dialog before the bot
  // takes the flow to be over, and how long it waits for that at most (game time).
  static constexpr float SETTLE_SECONDS = 1.0f;
  static constexpr float LAST_FLOW_TIMEOUT = 120.0f;

  // Puts a bot on a hidden object that survives scene loads; replaces an earlier one.
  static AutoPlayer* Install(const Options& options);

  Options options;
  std::vector<LevelRecord> records;
  // Where each finished level's line goes; stdout unless a test listens.
  std::function<void(const std::string&)> output;

  void Awake() override;
  void Update() override;

  bool finished() const { return finished_; }
  bool anyLost() const { return anyLost_; }
  float targetX() const { return targetX_; }
  static std::string ToJson(const LevelRecord& r);

 private:
  enum class Phase { WaitView, Press, Drag, Run, Over, LastFlow };

  // The game view of the active scene, if any (BrevoGameView::InScene, without searching every
  // frame).
  BrevoGameView* ActiveView();
  void BeginLevel(BrevoGameView& view);
  void Starting(BrevoGameView& view);
  void Steer(BrevoGameView& view);
  void Finish(BrevoGameView& view);
  // Keeps the least room met so far between the blade and an obstacle.
  void MeasurePass(engine::GameObject* blade);
  // The level's view went away: its numbers are final; its line waits for the flow after it.
  void EndLevel();
  // Prints the finished level's line with what the flow after it met.
  void Emit();
  // After the last level: answers dialogs until the next view stands still, then quits.
  void LastFlow(BrevoGameView* view);
  void TimedOut();
  // What the blade ran into, for the log.
  void ReportLoss(BrevoGameView& view);
  void MoveFinger(float dx);
  void Lift();
  // Before a run: buys the reward upgrade on its button while the balance pays for it.
  bool BuyRewardUpgrade(BrevoGameView& view);
  void GoToLevel(int level);

  Phase phase_ = Phase::WaitView;
  engine::Handle<BrevoGameView> view_;
  engine::Handle<BrevoGameView> seenView_;  // what ActiveView found last
  int level_ = 0;
  bool finished_ = false;
  bool anyLost_ = false;
  bool fingerDown_ = false;
  glm::vec2 finger_{0.0f};
  float wiggle_ = 0.5f;
  float targetX_ = 0.0f;
  int dragFrames_ = 0;
  AutoSteering steering_;
  std::vector<Sighting> ahead_;  // reused by every frame's scan
  AutoDialogs dialogs_;
  LevelRecord current_;
  std::optional<LevelRecord> done_;
  std::vector<std::string> upgradesBought_;
  float settledSeconds_ = 0.0f;
  float lastFlowStart_ = 0.0f;
  float simStart_ = 0.0f;
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace brevo
