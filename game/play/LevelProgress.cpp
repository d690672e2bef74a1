#include "game/play/LevelProgress.hpp"

#include <cmath>

namespace brevo {

float LevelProgress::WayToFinish(const glm::vec3& blade, const glm::vec3& finish, bool bends) {
  const glm::vec3 to = finish - blade;
  return bends ? std::fabs(to.x) + std::fabs(to.z) : std::fabs(to.z);
}

std::int32_t LevelProgress::RowStart(std::int32_t level) { return level - ((level - 1) % LEVELS_PER_ROW); }

void LevelProgress::Measure(const glm::vec3& blade, const glm::vec3& finish, bool bends) {
  moveTotalDistance_ = WayToFinish(blade, finish, bends);
}

float LevelProgress::Ratio() const {
  // A finish standing at the blade's start would divide by zero; such a level has no way to go.
  if (moveTotalDistance_ <= 0.0f) return 0.0f;
  return moveDistance_ / moveTotalDistance_;
}

}  // namespace brevo
