#include "engine/render/ParticleSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"
#include "tests/engine/render/RenderFixture.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace brevo::test {
namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  engine::ParticleSystem* Make() {
    auto* go = engine::GameObject::Create("Burst");
    go->transform()->SetPosition({1, 2, 3});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->startColor = {1, 0.5f, 0, 1};
    ps->startLifetime = 0.5f;
    ps->lifetimeRandomness = 0.0f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstHasTheStartColourAndDiesAfterItsLifetime) {
  engine::ParticleSystem* ps = Make();
  ps->Emit(20);
  ASSERT_EQ(ps->particleCount(), 20);
  for (const auto& p : ps->particles()) {
    EXPECT_EQ(p.color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
  }
  RunFor(0.4f);
  EXPECT_EQ(ps->particleCount(), 20) << "still alive before the lifetime";
  RunFor(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, ParticlesFallAndFade) {
  engine::ParticleSystem* ps = Make();
  ps->startSpeed = 0.0f;
  ps->startLifetime = 2.0f;
  ps->gravityModifier = 1.0f;
  ps->Emit(1);
  RunFor(1.0f);
  ASSERT_EQ(ps->particleCount(), 1);
  const engine::Particle& p = ps->particles()[0];
  // Half a second squared times g over two, give or take the frame steps.
  EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.02f) << "halfway through its life, half faded";
  EXPECT_FLOAT_EQ(p.color.r, 1.0f);
}

TEST_F(ParticleSystemTest, SpeedStaysInsideTheCone) {
  engine::ParticleSystem* ps = Make();
  ps->coneAngle = 30.0f;
  ps->speedRandomness = 0.0f;
  ps->gravityModifier = 0.0f;
  ps->Emit(200);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), ps->startSpeed, 1e-3f);
    EXPECT_GE(glm::normalize(p.velocity).y, std::cos(glm::radians(30.0f)) - 1e-4f);
  }
}

TEST_F(ParticleSystemTest, LowQualityCapsBursts) {
  engine::Quality::Get().SetQualityLevel(0, true);
  engine::ParticleSystem* ps = Make();
  ps->emissionRate = 100.0f;
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), engine::Quality::Get().settings().maxBurstParticles);
  ps->Play();
  Frames(1);
  const int afterBurst = ps->particleCount();
  Frames(10);
  EXPECT_LE(ps->particleCount(), afterBurst) << "no steady emission at low quality";
}

TEST_F(ParticleSystemTest, PlayOnAwakeBurstsEachTimeTheObjectIsSwitchedOn) {
  auto* go = engine::GameObject::Create("Effect");
  go->SetActive(false);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = true;
  ps->burstCount = 7;
  ps->startLifetime = 5.0f;
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 7);
  go->SetActive(false);
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 14);
}

TEST_F(ParticleSystemTest, StartColourSetRightAfterCreationColoursTheBurst) {
  // As an effect template is used: created (playing on awake), then coloured by the caller.
  auto* go = engine::GameObject::Create("Juice");
  go->SetActive(false);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = true;
  ps->burstCount = 10;
  go->SetActive(true);
  ps->startColor = {0.9f, 0.1f, 0.2f, 1.0f};
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 10);
  for (const auto& p : ps->particles()) EXPECT_EQ(p.startColor, glm::vec4(0.9f, 0.1f, 0.2f, 1.0f));
}

TEST_F(ParticleSystemTest, SteadyRateEmitsPerSecond) {
  engine::ParticleSystem* ps = Make();
  ps->startLifetime = 10.0f;
  ps->emissionRate = 30.0f;
  ps->Play();
  RunFor(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->Stop();
  RunFor(0.5f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

class ParticleRenderTest : public RenderTest {};

TEST_F(ParticleRenderTest, BurstIsDrawnInItsStartColour) {
  MakeCamera({0, 0, 0, 1});
  auto* go = engine::GameObject::Create("Burst");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->startColor = {0, 1, 0, 1};
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 0.0f;
  ps->startSize = 3.0f;
  ps->fadeOut = false;
  ps->texturePath.clear();
  ps->Emit(3);
  Frames(1);
  const glm::ivec4 px = Pixel(Center().x, Center().y);
  EXPECT_EQ(px.r, 0);
  EXPECT_GT(px.g, 200) << "the dot's centre is opaque";
  EXPECT_EQ(engine::Renderer::Get().stats().particles, 3);
}

}  // namespace
}  // namespace brevo::test
