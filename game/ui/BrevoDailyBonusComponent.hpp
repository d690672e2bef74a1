#pragma once
// The seven-day daily bonus (template "Prefabs/DailyRewardView"). The day shown comes from the
// profile's claim counter, not from the calendar: each claimed day moves it on by one, so days
// that were missed lose nothing. Today's bonus can be claimed once per day number, as it is or,
// with the toggle on, through a video for double the amount (a skin day: the skin and 200
// diamonds). The reward is credited when its item dialog closes; only then is the day recorded
// and the daily bonus closed.
//
//   BrevoDailyBonusComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace brevo {

class BrevoDailyBonusComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/DailyRewardView";
  static constexpr const char* CLAIM_BUTTON = "btnDailyClaim";
  static constexpr const char* CLOSE_BUTTON = "btnDailyClose";
  static constexpr const char* VIDEO_NAME = "daily_bonus";
  static constexpr const char* REWARD_NAME = "daily_bonus_tips";
  static constexpr std::int32_t DAY_COUNT = 7;
  // What a watched video adds on a skin day, where doubling a skin would mean nothing.
  static constexpr std::int32_t SKIN_DAY_VIDEO_DIAMONDS = 200;

  // The day shown for the profile's counter: 1 gives day 1, 7 day 7, 8 day 1 again; zero or less
  // reads as day 7.
  static std::int32_t CurrentDayOf(std::int32_t consecutiveLoginDays);

  // Without the template the miss is logged and nothing opens.
  static void CreateAndPop();
  static void Register();

  // From the template.
  engine::Handle<engine::Button> btnClaim;
  engine::Handle<engine::Text> lblDoubleTips;
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::Text> lblTitle;  // optional: "daily_bonus_title"
  std::vector<engine::Handle<engine::GameObject>> dailyBonusNodes;  // day 1 first

  std::vector<DailyBonusConfig> configs;
  bool claimed = false;
  // A claim is on its way (a video or its 0.5 s answer, a reward popup): another press waits.
  bool claiming = false;
  DailyBonusConfig curConfig;

  void InitWith();
  void Popup();
  void Close();

  // Button handlers: the button sound first.
  void ClaimClicked();
  void CloseClicked();

  // Shows the item and credits it when its dialog closes (reward name "daily_bonus_tips").
  static void PopupClaimReward(const ItemConfig& config, std::function<void()> callback);
  // Records today as claimed (which also moves the day counter on).
  void SetClaimed();

 private:
  void ClaimAfterVideo();
  // The callback of a finished claim: records the day and closes, if the dialog is still there.
  std::function<void()> FinishClaim();
};

}  // namespace brevo
