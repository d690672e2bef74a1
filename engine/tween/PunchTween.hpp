#pragma once
// A punch: the value springs away from where it stands by `punch` and swings back and forth,
// each swing smaller, to rest exactly where it started. Used for scale pops on buttons and icons.
#include "engine/tween/Tween.hpp"

#include <glm/glm.hpp>

#include <functional>

namespace engine {

class PunchTween final : public Tween {
 public:
  // vibrato: how many half-swings fill the duration; elasticity (0 to 1): how far the swings go
  // past the start on the other side (0: never).
  PunchTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 punch,
             float duration, int vibrato, float elasticity);

  // The offset from the start at linear progress t, as a multiple of the punch.
  static float Shape(float t, int vibrato, float elasticity);

 protected:
  void Startup() override;
  void Render(float eased, int loop) override;

 private:
  std::function<glm::vec3()> getter_;
  std::function<void(glm::vec3)> setter_;
  glm::vec3 punch_;
  glm::vec3 start_{0.0f};
  int vibrato_;
  float elasticity_;
};

}  // namespace engine
