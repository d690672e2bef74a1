#include "game/play/CustomGravity.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo {
namespace {

using CustomGravityTest = test::EngineTest;

TEST_F(CustomGravityTest, ABodyFallsWithItsOwnScaledGravityWhateverItsMass) {
  engine::GameObject* go = engine::GameObject::Create("Falling");
  go->AddComponent<engine::SphereCollider>();
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(7.0f);
  auto* gravity = go->AddComponent<CustomGravity>();
  gravity->gravityScale = 2.0f;
  EXPECT_FALSE(body->useGravity());
  Frames(50, 0.02f);  // one second of physics steps
  EXPECT_NEAR(body->velocity().y, -9.81f * 2.0f, 0.5f);
}

}  // namespace
}  // namespace brevo
