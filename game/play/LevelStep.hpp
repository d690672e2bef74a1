#pragma once
// One level number of the row shown before a run, with its passed, current, locked or reward mark.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo {

class LevelStep : public engine::Component {
 public:
  // Every fifth level carries a reward, whatever its state.
  static constexpr std::int32_t REWARD_EVERY = 5;

  engine::Handle<engine::Text> lblLevel;
  engine::Handle<engine::Image> sprPassed;
  engine::Handle<engine::Image> sprDoing;
  engine::Handle<engine::Image> sprLocked;
  engine::Handle<engine::Image> sprReward;

  void Init(std::int32_t level);
};

}  // namespace brevo
