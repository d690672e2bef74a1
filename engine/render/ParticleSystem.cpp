#include "engine/render/ParticleSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Quality.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

float Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine::Get().random()); }

// A unit vector within `degrees` of +Y, spread evenly over the cap's area.
glm::vec3 RandomInCone(float degrees) {
  const float maxAngle = glm::radians(std::clamp(degrees, 0.0f, 180.0f));
  const float cosMin = std::cos(maxAngle);
  const float c = 1.0f - Random01() * (1.0f - cosMin);
  const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
  const float phi = Random01() * glm::two_pi<float>();
  return {s * std::cos(phi), c, s * std::sin(phi)};
}

}  // namespace

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  p.position = transform()->position();
  const float speed = startSpeed * (1.0f - speedRandomness * Random01());
  p.velocity = transform()->rotation() * RandomInCone(coneAngle) * speed;
  p.startColor = p.color = startColor;
  p.size = startSize;
  p.lifetime = std::max(1e-3f, startLifetime * (1.0f - lifetimeRandomness * Random01()));
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  const int cap = Quality::Get().settings().maxBurstParticles;
  if (cap >= 0) count = std::min(count, cap);
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Play() {
  playing_ = true;
  emitCarry_ = 0.0f;
  // The burst leaves on the next simulation step, so code that creates an effect and then sets its
  // start colour (in the same frame) colours the burst.
  pendingBurst_ = burstCount;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  pendingBurst_ = 0;
  if (clear) particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
  if (dt > 0.0f) Advance(dt);
  // After advancing, so the burst's particles start their lives at this frame.
  if (pendingBurst_ > 0) {
    Emit(pendingBurst_);
    pendingBurst_ = 0;
  }
}

void ParticleSystem::Advance(float dt) {
  const glm::vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = startSize * (1.0f + (endSizeScale - 1.0f) * t);
    p.color = p.startColor;
    if (fadeOut) p.color.a = p.startColor.a * (1.0f - t);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_ && emissionRate > 0.0f && Quality::Get().settings().continuousParticles) {
    emitCarry_ += emissionRate * dt;
    while (emitCarry_ >= 1.0f) {
      Spawn();
      emitCarry_ -= 1.0f;
    }
  }
}

const Texture* ParticleSystem::texture() const {
  if (texturePath.empty()) return Renderer::SoftDotTexture().get();
  if (loadedTexture_ != texturePath) {
    loadedTexture_ = texturePath;
    texture_ = Texture::Load(texturePath);
  }
  return texture_ ? texture_.get() : Renderer::SoftDotTexture().get();
}

void ParticleSystem::Update() { Simulate(Engine::Get().time().deltaTime); }

void ParticleSystem::OnEnable() {
  Renderer::Get().Track(this);
  // Effects replay by being switched on again, so every enable plays.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (Renderer* r = Renderer::TryGet()) r->Untrack(this);
}

}  // namespace engine
