#include "game/ui/Wheel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brevo {
namespace {

class WheelTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    disc = engine::GameObject::Create("Disc");
    wheel = engine::GameObject::Create("wheel")->AddComponent<Wheel>();
    wheel->InitWith(disc, 60);
  }
  float DiscAngle() const { return disc->transform()->localEulerAngles().z; }
  // The disc's angle as a rest angle in 0..360.
  float RestAngle() const {
    float a = std::fmod(DiscAngle(), 360.0f);
    if (a < -0.01f) a += 360.0f;
    return std::fabs(a - 360.0f) < 0.01f ? 0.0f : a;
  }
  void Spin(int id) {
    wheel->Rotate(5.0f, 60.0f * static_cast<float>(id - 1) + 1080.0f, 60.0f, [this] { ends.push_back(spun); });
  }

  engine::GameObject* disc = nullptr;
  Wheel* wheel = nullptr;
  float spun = 0.0f;
  std::vector<float> ends;
};

TEST_F(WheelTest, TheEasingIsTheCubicCurveTakenAtItsParameter) {
  struct Case {
    float u;
    float e;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f}, {0.25f, 0.137f}, {0.5f, 0.508f}, {0.75f, 0.875f}, {1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("u " + std::to_string(c.u));
    EXPECT_NEAR(wheel->DefaultEasyFunction(c.u), c.e, 0.001f);
    const float closed = -0.24f * c.u + 3.78f * c.u * c.u - 2.54f * c.u * c.u * c.u;
    EXPECT_NEAR(wheel->DefaultEasyFunction(c.u), closed, 1e-5f);
  }
  // A small swing back first, then the curve passes 1 at u = 0.917 and comes back to 1 at the end.
  EXPECT_NEAR(wheel->DefaultEasyFunction(0.033f), -0.0039f, 0.0002f);
  EXPECT_LT(wheel->DefaultEasyFunction(0.91f), 1.0f);
  EXPECT_GT(wheel->DefaultEasyFunction(0.93f), 1.0f);
  EXPECT_EQ(wheel->bCurve, (std::vector<float>{0.42f, -0.08f, 0.58f, 1.1f}));
}

TEST_F(WheelTest, ASpinTurnsFourTimesClockwiseAndStopsExactlyOnTheDrawnSlot) {
  struct Case {
    const char* name;
    int id;
    float from;
    float target;
    float movement;
    float restAt;
  };
  const std::vector<Case> cases = {
      {"id 1 from rest", 1, 0.0f, -1440.0f, -1440.0f, 0.0f},
      {"id 4 from rest", 4, 0.0f, -1260.0f, -1260.0f, 180.0f},
      {"id 2 from 120", 2, 120.0f, -1380.0f, -1500.0f, 60.0f},
      {"id 6 from 300", 6, 300.0f, -1140.0f, -1440.0f, 300.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ends.clear();
    disc->transform()->SetLocalEulerAngles({0.0f, 0.0f, c.from});
    Spin(c.id);
    EXPECT_FLOAT_EQ(wheel->targetRotation, c.target);
    EXPECT_NEAR(wheel->startRotation, c.from, 0.01f);
    EXPECT_NEAR(wheel->movement, c.movement, 0.01f);
    ASSERT_TRUE(wheel->IsRotating());
    float landedAt = -1.0f;
    for (int frame = 1; frame <= 600 && wheel->IsRotating(); ++frame) {
      Frames(1);
      spun = static_cast<float>(frame) / 60.0f;
      if (!wheel->IsRotating()) landedAt = spun;
    }
    EXPECT_FALSE(wheel->IsRotating());
    ASSERT_EQ(ends.size(), 1u) << "the end action runs once";
    EXPECT_NEAR(landedAt, 4.59f, 0.03f) << "the curve passes 1 at u = 0.917";
    EXPECT_NEAR(RestAngle(), c.restAt, 0.05f);
    EXPECT_EQ(wheel->SlotsPassed(), static_cast<int>(std::round(-c.movement / 60.0f)));
  }
}

TEST_F(WheelTest, ASingleLongFrameStillEndsTheSpinAtItsTarget) {
  // Frames that carry the spin into the stretch where the curve is above 1, to its very end, and
  // far past it, where the curve falls back and would turn the wheel backwards.
  for (const float dt : {4.8f, 5.0f, 7.5f, 60.0f}) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    ends.clear();
    disc->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Spin(4);
    Frames(1, 0.01f);
    wheel->MoveByFrame(dt);
    EXPECT_FALSE(wheel->IsRotating());
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_NEAR(RestAngle(), 180.0f, 0.05f);
    Frames(2);
    EXPECT_EQ(ends.size(), 1u) << "an ended spin stays ended";
  }
}

TEST_F(WheelTest, ARotateDuringASpinIsIgnored) {
  Spin(4);
  Frames(60);
  const float target = wheel->targetRotation;
  wheel->Rotate(5.0f, 1080.0f, 60.0f, [this] { ends.push_back(-1.0f); });
  EXPECT_FLOAT_EQ(wheel->targetRotation, target);
  RunFor(5.0f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_GE(ends[0], 0.0f) << "the first spin's end action, not the ignored one's";
  EXPECT_NEAR(RestAngle(), 180.0f, 0.05f);
}

}  // namespace
}  // namespace brevo
