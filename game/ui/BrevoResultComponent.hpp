#pragma once
// The result shown at the end of a run, on the object template GamePrefix +
// "Prefabs/ResultView". For now it is a plain dialog: the level, "level complete" or "level
// failed", and one button ("btnNext" after a win, "btnRetry" after a failure) that closes it and
// loads the game scene for the player's current level. The rewards, claims and skin progress of
// the full view replace the button later.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace brevo {

class BrevoResultComponent : public engine::Component {
 public:
  using CloseAction = std::function<void(bool)>;

  static constexpr const char* TEMPLATE = "Prefabs/ResultView";
  static constexpr const char* NEXT_BUTTON = "btnNext";
  static constexpr const char* RETRY_BUTTON = "btnRetry";

  // Loads and instantiates the template, InitWith, Popup. Without the template the outcome is
  // logged and the game goes straight on, as the button would. c runs after the dialog closed.
  static void CreateAndPop(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti,
                           CloseAction c);
  // The component type "BrevoResultComponent" and its button handlers; calling again is harmless.
  static void Register();

  // From the template.
  engine::Handle<engine::Text> lblLevel;          // "Level N" on the banner
  engine::Handle<engine::Text> lblTitle;          // "Level complete!" / "Level failed"
  engine::Handle<engine::GameObject> successView;  // shown after a win; holds btnNext
  engine::Handle<engine::GameObject> failView;     // shown after a failure; holds btnRetry
  engine::Handle<engine::Text> lblNext;           // caption of btnNext
  engine::Handle<engine::Text> lblRetry;          // caption of btnRetry

  bool success = false;
  bool revived = false;
  std::int32_t currentLevel = 0;
  std::int32_t baseReward = 10;
  float rewardMulti = 0.0f;
  CloseAction closeCallback;

  void InitWith(bool success, std::int32_t level, std::int32_t goldCount, float rewardMulti, CloseAction c);
  // Shown with the blue overlay, without the opening bounce.
  void Popup();
  // Closes the dialog (destroying this component), then runs the close callback with `revived`.
  void Close();
  // Close, then the game scene for the player's current level (GameMan::CheckAndEnterGameScene).
  void CloseAndEnterNext();

  // Button handlers: the button sound, then CloseAndEnterNext.
  void NextClicked();
  void RetryClicked();
};

}  // namespace brevo
