#pragma once
// One chest of the key chest room (template "Prefabs/Box"). A closed chest shows ndBox, whose
// button opens it for one key; what it holds is drawn from the room's remaining prizes only when
// it opens, then credited and shown in ndItem. The template's animator gets the trigger "Open"
// and this component plays the opening on it: the closed chest shrinks away and the prize pops up.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"

#include <cstdint>
#include <optional>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brevo {

class BrevoBoxItemComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Box";
  static constexpr const char* OPEN_BUTTON = "btnChestOpen";
  static constexpr const char* OPEN_TRIGGER = "Open";
  static constexpr const char* OPEN_SOUND = "open_box";
  static constexpr float SKIN_SCALE = 0.5f;
  static constexpr float SKIN_DROP = 20.0f;

  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> ndItem;  // the revealed prize, hidden while closed
  engine::Handle<engine::GameObject> ndBox;   // the closed chest, carrying the chest button
  engine::Handle<engine::Image> sprItem;
  engine::Handle<engine::Text> lbCount;

  std::int32_t idx = 0;
  std::optional<BoxConfig> data;  // the prize, once opened
  bool opened = false;

  // A closed chest at index i. The record is not kept: the prize is drawn when it opens.
  void InitWith(const BoxConfig& record, std::int32_t i);
  // The chest button: one key opens a closed chest; without a key, or once open, only the sound.
  void BoxClicked();
  // Opens the chest: draws, shows and credits the prize and starts the opening animation.
  void PlayFlyBoxAnim();
  // The chest button is pressable only while a tap would open the chest, so a spent or keyless
  // chest looks disabled.
  void RefreshPressable(bool keyLeft);

  void Awake() override;

 private:
  void ShowPrize(const BoxConfig& prize);
  void PlayOpening();
  engine::Button* BoxButton() const;
};

}  // namespace brevo
