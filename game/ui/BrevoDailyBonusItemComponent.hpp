#pragma once
// One day slot of the daily bonus: the reward's picture and amount, the day's title, and the
// dimming and the mark of a day already claimed. It only shows; the dialog decides which days are
// claimed and claims the current one.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/data/ConfigRecords.hpp"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brevo {

class BrevoDailyBonusItemComponent : public engine::Component {
 public:
  // A skin's picture is drawn much larger than an item's, so it is shrunk to fit the slot.
  static constexpr float SKIN_SCALE = 0.35f;
  static constexpr float EGG_WALL_SCALE = 0.6f;

  static void Register();

  // From the template.
  engine::Handle<engine::GameObject> spBlack;    // dims a claimed day
  engine::Handle<engine::Image> spItem;
  engine::Handle<engine::GameObject> spClaimed;  // the claimed mark
  engine::Handle<engine::Text> lblCount;
  engine::Handle<engine::Text> lblDay;

  DailyBonusConfig dailyBonusCfg;

  // Fills the slot for day `day` (1-based). `current` is accepted for the dialog's sake and not
  // shown: the current day looks like any other until it is claimed.
  void InitWith(const DailyBonusConfig& data, std::int32_t day, bool current, bool claimed);
};

}  // namespace brevo
