#include "engine/tween/Tweens.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <glm/glm.hpp>

#include <cmath>
#include <string>

namespace {

using brevo::test::EngineTest;
using engine::Ease;
using engine::GameObject;
using engine::RotateMode;
using engine::Transform;
using engine::TweenPtr;
using engine::Tweens;

constexpr float DT = 0.05f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// An angle brought into (-180, 180].
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// A parent moved away from the origin with a child at its centre, so world and local differ.
class TransformTweens : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    child = GameObject::Create("Child", parent->transform());
    tr = child->transform();
  }
  void Play(const TweenPtr& t, float seconds) {
    t->SetEase(Ease::Linear);
    RunFor(seconds, DT);
  }

  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  Transform* tr = nullptr;
};

TEST_F(TransformTweens, MoveWorksInWorldAndLocalSpace) {
  Play(Tweens::Move(tr, {20.0f, 2.0f, 0.0f}, 1.0f), 0.5f);
  ExpectNear(tr->position(), {15.0f, 1.0f, 0.0f});
  RunFor(0.5f, DT);
  ExpectNear(tr->position(), {20.0f, 2.0f, 0.0f});
  ExpectNear(tr->localPosition(), {10.0f, 2.0f, 0.0f});

  Play(Tweens::LocalMove(tr, {1.0f, 2.0f, 3.0f}, 0.5f), 0.5f);
  ExpectNear(tr->localPosition(), {1.0f, 2.0f, 3.0f});
  ExpectNear(tr->position(), {11.0f, 2.0f, 3.0f});
}

struct AxisCase {
  const char* name;
  TweenPtr (*make)(Transform*, float, float);
  bool local;
  int axis;
};

inline void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AxisTweens : public TransformTweens, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTweens, MoveOnlyTheirAxis) {
  const AxisCase& c = GetParam();
  tr->SetLocalPosition({1.0f, 2.0f, 3.0f});
  const glm::vec3 before = c.local ? tr->localPosition() : tr->position();
  Play(c.make(tr, 7.0f, 0.5f), 0.5f);
  glm::vec3 expected = before;
  expected[c.axis] = 7.0f;
  ExpectNear(c.local ? tr->localPosition() : tr->position(), expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisTweens,
                         ::testing::Values(AxisCase{"MoveX", &Tweens::MoveX, false, 0},
                                           AxisCase{"MoveY", &Tweens::MoveY, false, 1},
                                           AxisCase{"MoveZ", &Tweens::MoveZ, false, 2},
                                           AxisCase{"LocalMoveX", &Tweens::LocalMoveX, true, 0},
                                           AxisCase{"LocalMoveY", &Tweens::LocalMoveY, true, 1},
                                           AxisCase{"LocalMoveZ", &Tweens::LocalMoveZ, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweens, FastRotationTakesTheShortWayRound) {
  tr->SetEulerAngles({0.0f, 0.0f, 170.0f});
  Play(Tweens::Rotate(tr, {0.0f, 0.0f, -170.0f}, 1.0f), 0.5f);
  // Through 180, twenty degrees, not back through 0.
  EXPECT_NEAR(std::abs(Wrap(tr->eulerAngles().z)), 180.0f, 0.05f);
  RunFor(0.5f, DT);
  EXPECT_NEAR(Wrap(tr->eulerAngles().z), -170.0f, 0.05f);
}

TEST_F(TransformTweens, BeyondThreeSixtyTurnsThroughEveryDegree) {
  // A wheel from 120 degrees down to -1380: 1500 degrees, four turns and a bit.
  tr->SetEulerAngles({0.0f, 0.0f, 120.0f});
  TweenPtr spin = Tweens::Rotate(tr, {0.0f, 0.0f, -1380.0f}, 1.0f, RotateMode::FastBeyond360);
  spin->SetEase(Ease::Linear);
  for (int frame = 1; frame <= 20; ++frame) {
    RunFor(DT, DT);
    const float expected = 120.0f - 1500.0f * frame * DT;
    EXPECT_NEAR(Wrap(tr->eulerAngles().z - expected), 0.0f, 0.05f) << "frame " << frame;
  }
  EXPECT_FALSE(spin->isActive());
}

TEST_F(TransformTweens, RelativeSpinAddsToTheCurrentAngle) {
  tr->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  TweenPtr spin = Tweens::LocalRotate(tr, {0.0f, 0.0f, 3600.0f}, 1.0f, RotateMode::FastBeyond360);
  spin->SetRelative();
  Play(spin, 0.25f);
  EXPECT_NEAR(Wrap(tr->localEulerAngles().z - (30.0f + 900.0f)), 0.0f, 0.05f);
  RunFor(0.75f, DT);
  EXPECT_NEAR(Wrap(tr->localEulerAngles().z - 30.0f), 0.0f, 0.05f);
}

TEST_F(TransformTweens, LocalRotationIgnoresTheParentsTurn) {
  parent->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  Play(Tweens::LocalRotate(tr, {0.0f, 0.0f, 40.0f}, 0.5f), 0.5f);
  ExpectNear(tr->localEulerAngles(), {0.0f, 0.0f, 40.0f}, 0.05f);
  Play(Tweens::Rotate(tr, {0.0f, 0.0f, 0.0f}, 0.5f), 0.5f);
  ExpectNear(tr->eulerAngles(), {0.0f, 0.0f, 0.0f}, 0.05f);
  const glm::vec3 local = tr->localEulerAngles();
  EXPECT_NEAR(Wrap(local.x), 0.0f, 0.05f);
  EXPECT_NEAR(Wrap(local.y), -90.0f, 0.05f);
  EXPECT_NEAR(Wrap(local.z), 0.0f, 0.05f);
}

TEST_F(TransformTweens, ScaleUniformAndPerAxis) {
  Play(Tweens::Scale(tr, 2.0f, 0.5f), 0.25f);
  ExpectNear(tr->localScale(), glm::vec3(1.5f));
  RunFor(0.25f, DT);
  Play(Tweens::Scale(tr, {1.0f, 3.0f, 1.0f}, 0.5f), 0.5f);
  ExpectNear(tr->localScale(), {1.0f, 3.0f, 1.0f});
}

TEST_F(TransformTweens, TransformTweensDieWithTheirObject) {
  TweenPtr t = Tweens::Move(tr, {0.0f, 5.0f, 0.0f}, 1.0f);
  RunFor(0.25f, DT);
  engine::DestroyImmediate(child);  // tr now dangles; the tween must never touch it again
  RunFor(1.0f, DT);
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweens, MissingTransformGivesADeadHandle) {
  for (const TweenPtr& t : {Tweens::Move(nullptr, glm::vec3(1.0f), 1.0f), Tweens::Scale(nullptr, 2.0f, 1.0f),
                            Tweens::PunchScale(nullptr, glm::vec3(1.0f), 1.0f),
                            Tweens::Rotate(nullptr, glm::vec3(1.0f), 1.0f)}) {
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isActive());
    t->SetLoops(2).SetEase(Ease::InQuad);  // still safe to use
    t->Kill();
  }
  RunFor(0.5f, DT);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// --- the generic tween -------------------------------------------------------------------------

class GenericTweens : public EngineTest {};

template <class T>
T PlayHalfWay(T from, T to) {
  T v = from;
  TweenPtr t = Tweens::To([&v] { return v; }, [&v](T x) { v = x; }, to, 1.0f);
  t->SetEase(Ease::Linear);
  for (int i = 0; i < 10; ++i) engine::Engine::Get().Tick(DT);
  t->Kill();  // it reaches into this frame's local
  return v;
}

TEST_F(GenericTweens, EveryValueTypeBlendsLinearly) {
  EXPECT_NEAR(PlayHalfWay(1.0f, 3.0f), 2.0f, 1e-4f);
  const glm::vec2 v2 = PlayHalfWay(glm::vec2(0.0f, 4.0f), glm::vec2(2.0f, 0.0f));
  EXPECT_NEAR(v2.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v2.y, 2.0f, 1e-4f);
  ExpectNear(PlayHalfWay(glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, -6.0f)), {1.0f, 2.0f, -3.0f}, 1e-4f);
  const glm::vec4 colour = PlayHalfWay(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
  EXPECT_NEAR(colour.g, 0.75f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
  EXPECT_EQ(PlayHalfWay(0, 7), 4);  // 3.5 rounds away from zero
  EXPECT_EQ(PlayHalfWay(0, -7), -4);
}

TEST_F(GenericTweens, TypeFollowsTheGetterNotTheEndLiteral) {
  float v = 0.0f;
  // An int literal as the end of a float property must still give a float tween.
  TweenPtr t = Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1.0f);
  t->SetEase(Ease::Linear);
  RunFor(0.25f, DT);
  EXPECT_NEAR(v, 0.25f, 1e-4f);
}

// A stand-in for a UI image: its fill is tweened through the generic float tween.
struct FillImage : engine::Component {
  float fillAmount = 1.0f;
};

TEST_F(GenericTweens, ImageFillRunsOnTheFloatTweenAndDiesWithTheImage) {
  auto* go = GameObject::Create("Mask");
  auto* image = go->AddComponent<FillImage>();
  auto fill = [image](float end, float duration) {
    return Tweens::To(
        image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
        duration);
  };
  TweenPtr t = fill(0.2f, 0.8f);
  RunFor(0.8f, DT);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.2f);
  EXPECT_FALSE(t->isActive());

  t = fill(1.0f, 0.8f);
  RunFor(0.2f, DT);
  EXPECT_TRUE(t->isActive());
  engine::DestroyImmediate(image);
  RunFor(1.0f, DT);
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(go->GetComponent<FillImage>(), nullptr);
}

TEST_F(GenericTweens, DelayedCallRunsOnceAfterItsTime) {
  int calls = 0;
  Tweens::DelayedCall(0.5f, [&] { ++calls; });
  RunFor(0.45f, DT);
  EXPECT_EQ(calls, 0);
  RunFor(0.05f, DT);
  EXPECT_EQ(calls, 1);
  RunFor(1.0f, DT);
  EXPECT_EQ(calls, 1);
}

}  // namespace
