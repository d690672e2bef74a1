#pragma once
// Named easing curves: each maps the linear progress t of a tween (0 to 1) to the eased progress.
// Every curve starts at 0 and ends at 1; the Back and Elastic families overshoot on the way.
#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A caller-made curve (for example a Bezier laid over the tween's time).
using EaseFunction = std::function<float(float)>;

// The shape parameters of the Back and Elastic curves. A value of 0 picks the classic default:
// overshoot 1.70158 for Back; amplitude 1 and period 0.3 (0.45 for InOutElastic) for Elastic.
struct EaseShape {
  float overshootOrAmplitude = 0.0f;
  float period = 0.0f;
};

// The eased progress of t (clamped to 0..1) on the named curve.
float EaseValue(Ease ease, float t, EaseShape shape = {});

// The curve's name as written in code ("OutQuad"), for log lines.
const char* EaseName(Ease ease);

}  // namespace engine
