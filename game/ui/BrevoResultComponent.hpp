#pragma once
// The result shown at the end of every run, on the object template GamePrefix +
// "Prefabs/ResultView". After a win it shows the diamond reward and the level's multiplier,
// advances the progress towards the next blade skin and offers two claims: a plain one, and one
// multiplied by the slot roll after a rewarded video. After a failure it offers restart, skip and
// revive (both by video) and close. Every claim lets ten diamonds fly to the counter and ends by
// loading the game scene again, once the popup scheduler's offer after it is over. The failure
// view's ways on go straight to the game scene: no offer after a lost level.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace brevo {

class BrevoResultComponent : public engine::Component {
 public:
  using CloseAction = std::function<void(bool)>;

  static constexpr const char* TEMPLATE = "Prefabs/ResultView";
  static constexpr const char* DIAMOND_TEMPLATE = "Prefabs/DiamondView";
  // Button names; the bot presses the plain claim and restart.
  static constexpr const char* CLAIM_BUTTON = "btnClaim";
  static constexpr const char* WATCH_CLAIM_BUTTON = "btnWatchClaim";
  static constexpr const char* RESTART_BUTTON = "btnRestart";
  static constexpr const char* SKIP_BUTTON = "btnSkipVideo";
  static constexpr const char* REVIVE_BUTTON = "btnReviveVideo";
  static constexpr const char* CLOSE_BUTTON = "btnResultClose";

  static constexpr float WIN_SKIN_PERCENT = 0.4f;  // each win earns this much of the waiting skin
  static constexpr float PROGRESS_SECONDS = 0.8f;
  static constexpr float CHECKS_DELAY = 1.0f;      // to the notification and store-review checks
  static constexpr float AFTER_FLIGHT_DELAY = 1.0f;
  static constexpr std::int32_t FLYING_DIAMONDS = 10;
  static constexpr std::int32_t BOX_LEVEL_INTERVAL = 5;  // the chest room follows every fifth level
  static constexpr const char* CLAIM_REASON = "pass";

  // Loads and instantiates the template, InitWith, Popup. Without the template the outcome is
  // logged and the game goes straight on. c runs after the dialog closed, with `revived`.
  static void CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                           CloseAction c);
  // The component type "BrevoResultComponent" and its button handlers; calling again is harmless.
  static void Register();
  // "X" and the multiplier in its shortest decimal form: X2, X1.5.
  static std::string MultiText(float rewardMulti);

  // From the template.
  engine::Handle<engine::Text> rewardText;         // the base reward; the diamonds fly from here
  engine::Handle<engine::GameObject> endEffect;    // where the diamonds fly to (the counter)
  engine::Handle<engine::Text> watchAdsClaimText;  // caption of the video claim
  engine::Handle<engine::GameObject> successView;
  engine::Handle<engine::GameObject> failView;
  // The revive-by-video button: shown only when the opener passed a close action that can take
  // the revive, since nothing else would come of the watched video.
  engine::Handle<engine::GameObject> ndRevive;
  engine::Handle<engine::Text> lblNext;      // caption of the plain claim
  engine::Handle<engine::Text> lblMulti;     // "X2"
  engine::Handle<engine::Text> lblProgress;  // "40%", counted by the NumberAnimation on its object
  engine::Handle<engine::Image> skinMask;    // covers what is not earned yet: fill = 1 - progress
  engine::Handle<engine::Image> skin1;
  engine::Handle<engine::Image> skin2;
  engine::Handle<engine::GameObject> ndSkin;  // hidden when no skin is left to earn
  engine::Handle<engine::Text> lblLevel;      // "Level N" on the banner
  engine::Handle<engine::Text> lblTitle;      // "Level complete!" / "Level failed"

  bool isClaiming = false;
  CloseAction closeCallback;
  bool revived = false;
  std::int32_t awardCount = 0;
  std::int32_t currentLevel = 0;
  std::int32_t baseReward = 10;
  // A template setting: when true the chest room is never offered.
  bool hasPassed = false;

  void InitWith(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti, CloseAction c);
  // Shown with the blue overlay, without the opening bounce.
  void Popup();
  // Closes the dialog (destroying this component), then runs the close callback with `revived`.
  void Close();
  // Close, then the game scene for the player's current level (GameMan::CheckAndEnterGameScene).
  void CloseAndEnterNext();
  void RealCloseAndEnterNext();

  // Button handlers; each plays the button sound first.
  void ClaimClicked();
  void WatchAdsClaimClicked();
  void RestartClicked();
  void SkipClicked();
  void ReviveClicked();
  void CloseClicked();

  // Adds percent to the stored progress (at most 1), stores it at once and animates the mask and
  // the percentage there from the old value in PROGRESS_SECONDS.
  void UpdateSkinProgress(float percent);
  // Ten diamonds fly from start to endEffect; the reward is credited when the first arrives and
  // endAction runs AFTER_FLIGHT_DELAY after the last.
  void ShowClaimAnim(engine::Transform* start, std::int32_t rewardDiamonds, std::function<void()> endAction);
  // After the plain claim's flight: the skin unlock when the progress is full, then AfterGetSkin.
  void AfterClaim();
  // The chest room on every fifth level, then (or else at once) ShowPassPopupAndEnterNext.
  void AfterGetSkin();
  // The popup scheduler's offer after a claim (PopupMan::TryShowPassPopup), then
  // CloseAndEnterNext; at once when it offers nothing.
  void ShowPassPopupAndEnterNext();

 private:
  // Where the claim's diamonds start: the reward label, or the dialog itself without one.
  engine::Transform* ClaimStart() const;
};

}  // namespace brevo
