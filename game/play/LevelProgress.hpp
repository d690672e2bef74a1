#pragma once
// How far the blade has come on the way to the finish: the way measured once when the level is
// built, the distance added frame by frame, and the share of the two that the progress bar and a
// failure's analytics show. Numbers only; the run controller measures and draws.
#include <glm/vec3.hpp>

#include <cstdint>

namespace brevo {

class LevelProgress {
 public:
  // The way of a level whose finish cannot be found.
  static constexpr float DISTANCE_WITHOUT_FINISH = 100.0f;
  // Levels are shown in rows of this many.
  static constexpr std::int32_t LEVELS_PER_ROW = 5;

  // The way from the blade to the finish. A level that turns at bends runs its legs one after the
  // other, sideways and then ahead; a straight level only ahead.
  static float WayToFinish(const glm::vec3& blade, const glm::vec3& finish, bool bends);
  // The first level of the row of five holding this one (1-5, 6-10, ...).
  static std::int32_t RowStart(std::int32_t level);

  void Measure(const glm::vec3& blade, const glm::vec3& finish, bool bends);
  void MeasureWithoutFinish() { moveTotalDistance_ = DISTANCE_WITHOUT_FINISH; }
  void Add(float distance) { moveDistance_ += distance; }

  // moveDistance / moveTotalDistance, not limited to 1 (the bar limits itself); 0 for a level
  // with no way to go.
  float Ratio() const;
  float moveDistance() const { return moveDistance_; }
  float moveTotalDistance() const { return moveTotalDistance_; }

 private:
  float moveDistance_ = 0.0f;
  float moveTotalDistance_ = 0.0f;
};

}  // namespace brevo
