#include "engine/tween/Ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2.0f * PI;
constexpr float DEFAULT_OVERSHOOT = 1.70158f;
constexpr float DEFAULT_PERIOD = 0.3f;
// The in-out curves stretch one half over the whole range, so their overshoot grows by this factor.
constexpr float IN_OUT_BACK_FACTOR = 1.525f;

float OutBounce(float t) {
  constexpr float K = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1.0f / D) return K * t * t;
  if (t < 2.0f / D) {
    t -= 1.5f / D;
    return K * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return K * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return K * t * t + 0.984375f;
}

// The elastic curves' shape: the phase shift s that makes the wave start at 0 for the amplitude.
struct Wave {
  float amplitude;
  float omega;
  float shift;
};

Wave MakeWave(float amplitude, float period) {
  Wave w{amplitude, TWO_PI / period, period / 4.0f};
  if (w.amplitude < 1.0f) {
    w.amplitude = 1.0f;
  } else {
    w.shift = period / TWO_PI * std::asin(1.0f / w.amplitude);
  }
  return w;
}

float Elastic(Ease ease, float t, EaseShape shape) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float period =
      shape.period > 0 ? shape.period : DEFAULT_PERIOD * (ease == Ease::InOutElastic ? 1.5f : 1.0f);
  const Wave w = MakeWave(shape.overshootOrAmplitude, period);
  auto rising = [&](float u) { return w.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - w.shift) * w.omega); };
  auto falling = [&](float u) { return w.amplitude * std::pow(2.0f, -10.0f * u) * std::sin((u - w.shift) * w.omega); };
  switch (ease) {
    case Ease::InElastic: return -rising(t - 1.0f);
    case Ease::OutElastic: return falling(t) + 1.0f;
    default: {
      const float u = 2.0f * t - 1.0f;
      return u < 0.0f ? -0.5f * rising(u) : 0.5f * falling(u) + 1.0f;
    }
  }
}

float Back(Ease ease, float t, EaseShape shape) {
  const float s = shape.overshootOrAmplitude > 0 ? shape.overshootOrAmplitude : DEFAULT_OVERSHOOT;
  switch (ease) {
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    default: {
      const float k = s * IN_OUT_BACK_FACTOR;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
      u -= 2.0f;
      return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
  }
}

// Builds the in, out and in-out forms from the "in" curve f.
template <class F>
float Family(int form, float t, F f) {
  if (form == 0) return f(t);
  if (form == 1) return 1.0f - f(1.0f - t);
  return t < 0.5f ? 0.5f * f(2.0f * t) : 1.0f - 0.5f * f(2.0f - 2.0f * t);
}

}  // namespace

float EaseValue(Ease ease, float t, EaseShape shape) {
  t = std::clamp(t, 0.0f, 1.0f);
  const int index = static_cast<int>(ease);
  // Every family below Linear is laid out as In, Out, InOut in that order.
  const int form = (index - 1) % 3;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine:
    case Ease::OutSine:
    case Ease::InOutSine:
      return Family(form, t, [](float x) { return 1.0f - std::cos(x * PI / 2.0f); });
    case Ease::InQuad:
    case Ease::OutQuad:
    case Ease::InOutQuad: return Family(form, t, [](float x) { return x * x; });
    case Ease::InCubic:
    case Ease::OutCubic:
    case Ease::InOutCubic: return Family(form, t, [](float x) { return x * x * x; });
    case Ease::InQuart:
    case Ease::OutQuart:
    case Ease::InOutQuart: return Family(form, t, [](float x) { return x * x * x * x; });
    case Ease::InQuint:
    case Ease::OutQuint:
    case Ease::InOutQuint: return Family(form, t, [](float x) { return x * x * x * x * x; });
    case Ease::InExpo:
    case Ease::OutExpo:
    case Ease::InOutExpo:
      return Family(form, t, [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); });
    case Ease::InCirc:
    case Ease::OutCirc:
    case Ease::InOutCirc:
      return Family(form, t, [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); });
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: return Back(ease, t, shape);
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: return Elastic(ease, t, shape);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  return t;
}

const char* EaseName(Ease ease) {
  static constexpr const char* NAMES[] = {
      "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",
      "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",
      "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InExpo",    "OutExpo",
      "InOutExpo",  "InCirc",     "OutCirc",      "InOutCirc",  "InBack",    "OutBack",
      "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  const auto i = static_cast<std::size_t>(ease);
  return i < std::size(NAMES) ? NAMES[i] : "Unknown";
}

}  // namespace engine
