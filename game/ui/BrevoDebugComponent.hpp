#pragma once
// The level-select dialog ("Prefabs/DebugView" of the running game) for trying levels out: it
// starts at the player's level, + and - step it (never below 1) and confirm stores it and starts
// the game scene there. Closing leaves the stored level as it was. It is a developers' tool: it
// opens only with the app's --debug (AppState::debug).
//
//   BrevoDebugComponent::CreateAndPop();
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace brevo {

class BrevoDebugComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/DebugView";
  static constexpr const char* ADD_BUTTON = "btnDebugAdd";
  static constexpr const char* DECREASE_BUTTON = "btnDebugDecrease";
  static constexpr const char* CONFIRM_BUTTON = "btnDebugConfirm";
  static constexpr const char* CLOSE_BUTTON = "btnDebugClose";
  static constexpr const char* GOLD_TOGGLE = "tglDebugGold";

  // Opens the dialog; without --debug, or without the template, the refusal is logged and nothing
  // opens.
  static void CreateAndPop();
  // The component type "BrevoDebugComponent" and its handlers; calling again is harmless.
  static void Register();

  // From the template.
  engine::Handle<engine::Text> lblLevel;
  engine::Handle<engine::Toggle> goldToggle;

  std::int32_t level = 1;

  // Takes the player's level.
  void Awake() override;
  void Popup();
  void Close();

  // Handlers: the button sound first.
  void AddClicked();
  void DecreaseClicked();
  // Stores the level and loads the game scene.
  void ConfirmClicked();
  // The toggle does nothing more than click.
  void OnGoldOpenChanged(bool on);
  void CloseClicked();

 private:
  void ShowLevel();
};

}  // namespace brevo
