#pragma once
// The lucky wheel (template "Prefabs/WheelView"): six slots from the wheel table. It spins as soon
// as it opens towards a prize drawn before the spin, lands after about 4.6 s, shows the prize a
// second later, credits it when the prize dialog closes and then closes itself; the creator hears
// closeCallback(wheeled) after the wheel has gone. Closing it early gives no prize and stops the
// spin music. A video watched for another spin queues one more spin: the wheel then spins again
// after the current prize instead of closing.
//
//   BrevoWheelComponent::CreateAndPop(nullptr, [](bool wheeled) { /* next */ });
//
// A skin slot with no skin left to give becomes a 500-diamond slot in the shared table, for as
// long as the program runs.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brevo {

class Wheel;

class BrevoWheelComponent : public engine::Component {
 public:
  using StartAction = std::function<void()>;
  using CloseAction = std::function<void(bool)>;

  static constexpr const char* TEMPLATE = "Prefabs/WheelView";
  static constexpr const char* VIDEO_BUTTON = "btnWheelVideo";
  static constexpr const char* CLOSE_BUTTON = "btnWheelClose";
  static constexpr const char* VIDEO_NAME = "wheel_video";
  static constexpr const char* REWARD_NAME = "wheel";
  static constexpr const char* MUSIC = "wheel_bg";
  static constexpr const char* STOP_SOUND = "wheel_stop";
  static constexpr const char* TICK_SOUND = "wheel_pin";
  static constexpr std::int32_t NO_SKIN_DIAMONDS = 500;
  static constexpr float SHOW_REWARD_DELAY = 1.0f;

  static constexpr std::int32_t WHEEL_TIME = 5;
  static constexpr std::int32_t WHEEL_ICON_TAG = 100;
  static constexpr std::int32_t WHEEL_NUM_TAG = 200;
  static constexpr std::int32_t WHEEL_COUNT = 6;
  static constexpr std::int32_t WHEEL_ITEM_ANGLE = 60;

  // Without the template the miss is logged and c(false) runs at once.
  static void CreateAndPop(StartAction s, CloseAction c);
  static void Register();
  // The slot a roll of 0..99 draws: the first whose running sum of weights exceeds it, else the
  // first slot (nullptr for an empty list).
  static const RewardConfig* PickByRoll(const std::vector<RewardConfig>& list, std::int32_t roll);

  // From the template.
  engine::Handle<engine::GameObject> ndWheel;
  std::vector<engine::Handle<engine::Image>> wheelIcons;
  std::vector<engine::Handle<engine::Text>> wheelNums;
  engine::Handle<engine::Text> lblTitle;  // optional: "lucky_wheel_title"
  engine::Handle<engine::Text> lblVideo;  // optional: "wheel_spin_again"

  engine::Handle<Wheel> wheel;
  std::vector<RewardConfig>* wheelList = nullptr;  // the shared wheel table
  StartAction startWheelCallback;
  CloseAction closeCallback;
  float eplipsedTime = 0.0f;
  RewardConfig wheelConfig;
  float wheelSpinTime = 0.0f;
  bool wheeled = false;

  void InitWith(StartAction s, CloseAction c);
  void InitWheelUI();
  void RefreshWheel(const RewardConfig& cfg);
  // A new draw and a new spin, with the start action, "Wheel" analytics and the spin music.
  void StartWheel();
  const RewardConfig& GetRandomWheel() const;
  void OnRotateEnd();
  void OnShowReward();
  void Popup();
  // Closes the dialog (destroying this component), then closeCallback(wheeled).
  void Close();

  // Button handlers: the button sound first.
  void RewardedVideoClicked();
  void CloseClicked();

  void Update() override;
  void OnDestroy() override;

  // A spin runs, or its prize is still to come.
  bool isBusy() const { return busy_; }
  bool hasSpinQueued() const { return spinQueued_; }

 private:
  // The tick sound for the slots passed since the last one heard.
  void TickSlots();

  bool busy_ = false;
  bool spinning_ = false;
  bool spinQueued_ = false;
  bool videoPending_ = false;
  int ticks_ = 0;
};

}  // namespace brevo
