#include "engine/tween/PunchTween.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using brevo::test::EngineTest;
using engine::PunchTween;
using engine::TweenPtr;
using engine::Tweens;

TEST(PunchShape, RestsAtBothEndsAndShrinks) {
  EXPECT_FLOAT_EQ(PunchTween::Shape(0.0f, 10, 1.0f), 0.0f);
  EXPECT_NEAR(PunchTween::Shape(1.0f, 10, 1.0f), 0.0f, 1e-6f);
  // The first swing goes out along the punch; each peak is lower than the one before.
  EXPECT_NEAR(PunchTween::Shape(0.05f, 10, 1.0f), 0.95f, 1e-5f);
  EXPECT_NEAR(PunchTween::Shape(0.15f, 10, 1.0f), -0.85f, 1e-5f);
  EXPECT_NEAR(PunchTween::Shape(0.15f, 10, 0.5f), -0.425f, 1e-5f);
  EXPECT_NEAR(PunchTween::Shape(0.25f, 10, 1.0f), 0.75f, 1e-5f);
}

struct PunchCase {
  const char* name;
  float elasticity;
  bool dipsBelow;
};

inline void PrintTo(const PunchCase& c, std::ostream* os) { *os << c.name; }

class PunchScale : public EngineTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchScale, SpringsOutAndSettlesWhereItStarted) {
  engine::Transform* tr = engine::GameObject::Create("Icon")->transform();
  tr->SetLocalScale(glm::vec3(2.0f));
  TweenPtr punch = Tweens::PunchScale(tr, glm::vec3(0.5f), 1.0f, 6, GetParam().elasticity);
  float highest = 2.0f;
  float lowest = 2.0f;
  for (int i = 0; i < 100; ++i) {
    Frames(1, 0.01f);
    highest = std::max(highest, tr->localScale().x);
    lowest = std::min(lowest, tr->localScale().x);
  }
  EXPECT_GT(highest, 2.35f);
  EXPECT_LE(highest, 2.5f + 1e-4f);
  if (GetParam().dipsBelow) {
    EXPECT_LT(lowest, 1.8f);
  } else {
    EXPECT_GE(lowest, 2.0f - 1e-4f);
  }
  EXPECT_NEAR(tr->localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(tr->localScale().z, 2.0f, 1e-5f);
  EXPECT_FALSE(punch->isActive());
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchScale,
                         ::testing::Values(PunchCase{"Springy", 1.0f, true}, PunchCase{"Stiff", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
