#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::EaseValue;

constexpr Ease ALL[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,      Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,
    Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,      Ease::InOutBack,
    Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOne) {
  EXPECT_NEAR(EaseValue(GetParam(), 0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(EaseValue(GetParam(), 1.0f), 1.0f, 1e-6f);
  // Progress outside the tween is held at its ends.
  EXPECT_NEAR(EaseValue(GetParam(), -0.5f), 0.0f, 1e-6f);
  EXPECT_NEAR(EaseValue(GetParam(), 1.5f), 1.0f, 1e-6f);
}

TEST_P(EveryEase, HasAName) { EXPECT_STRNE(engine::EaseName(GetParam()), "Unknown"); }

INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(ALL),
                         [](const auto& info) { return std::string(engine::EaseName(info.param)); });

struct Point {
  Ease ease;
  float t;
  float expected;
};

// Values of the classic formulas, worked out by hand at easy points.
TEST(EaseValues, MatchTheClassicFormulas) {
  const std::vector<Point> points = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},     {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InCirc, 0.5f, 0.13397460f},   {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutElastic, 0.1f, 1.25f},     {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.25f, 0.0119694f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << engine::EaseName(p.ease) << " at " << p.t;
  }
}

float Max(Ease e) {
  float m = -10.0f;
  for (int i = 0; i <= 1000; ++i) m = std::max(m, EaseValue(e, i / 1000.0f));
  return m;
}
float Min(Ease e) {
  float m = 10.0f;
  for (int i = 0; i <= 1000; ++i) m = std::min(m, EaseValue(e, i / 1000.0f));
  return m;
}

TEST(EaseValues, OvershootingFamiliesLeaveTheRangeAndOthersDoNot) {
  EXPECT_GT(Max(Ease::OutElastic), 1.2f);
  EXPECT_LT(Min(Ease::InElastic), -0.2f);
  EXPECT_GT(Max(Ease::OutBack), 1.05f);
  EXPECT_LT(Min(Ease::InBack), -0.05f);
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutQuart, Ease::OutBounce,
                 Ease::InOutSine, Ease::OutCirc}) {
    EXPECT_LE(Max(e), 1.0f + 1e-6f) << engine::EaseName(e);
    EXPECT_GE(Min(e), -1e-6f) << engine::EaseName(e);
  }
}

TEST(EaseValues, ShapeParametersChangeTheOvershoot) {
  // A larger amplitude makes the elastic wave swing further; a larger overshoot pulls Back further.
  const auto maxWith = [](Ease e, engine::EaseShape shape) {
    float m = -10.0f;
    for (int i = 0; i <= 1000; ++i) m = std::max(m, EaseValue(e, i / 1000.0f, shape));
    return m;
  };
  EXPECT_GT(maxWith(Ease::OutElastic, {2.0f, 0.3f}), Max(Ease::OutElastic) + 0.1f);
  EXPECT_GT(maxWith(Ease::OutBack, {3.0f, 0.0f}), Max(Ease::OutBack) + 0.05f);
  EXPECT_NEAR(EaseValue(Ease::OutElastic, 1.0f, {2.0f, 0.5f}), 1.0f, 1e-6f);
}

}  // namespace
