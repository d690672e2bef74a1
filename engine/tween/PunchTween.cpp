#include "engine/tween/PunchTween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 punch, float duration, int vibrato, float elasticity)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(std::max(vibrato, 1)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
  // The swings are the curve; an ease on top would only bunch them up at one end.
  SetEase(Ease::Linear);
}

float PunchTween::Shape(float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Half-waves: the first goes out along the punch, each later one the other way, shrinking
  // linearly so that the last ends at rest.
  const float wave = std::sin(t * std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1)));
  const float decay = 1.0f - t;
  return (wave < 0.0f ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave) * decay;
}

void PunchTween::Startup() { start_ = getter_(); }

void PunchTween::Render(float eased, int /*loop*/) {
  setter_(start_ + punch_ * Shape(eased, vibrato_, elasticity_));
}

}  // namespace engine
