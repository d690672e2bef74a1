#pragma once
// Camera-facing particles in world space: bursts (Emit) and an optional steady rate. Each particle
// starts at the object's position with the start colour, size and a speed in a cone around the
// object's up axis, falls with gravity, and fades out over its lifetime when fadeOut is set.
// Simulation runs in Update, so it behaves the same with or without a window.
//
// Quality: at low quality a burst is capped (QualitySettings::maxBurstParticles) and the steady
// rate is off.
#include "engine/core/Component.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};      // current colour (start colour, faded)
  glm::vec4 startColor{1.0f};
  float size = 0.1f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  glm::vec4 startColor{1.0f};
  float startLifetime = 1.0f;  // seconds
  float lifetimeRandomness = 0.0f;  // 0..1: lifetime varies down to (1 - r) * startLifetime
  float startSpeed = 3.0f;     // world units per second
  float speedRandomness = 0.5f;  // 0..1: speed varies down to (1 - r) * startSpeed
  float startSize = 0.2f;      // world units
  float endSizeScale = 1.0f;   // size at the end of life, as a fraction of the start
  float gravityModifier = 1.0f;  // times 9.81 downwards
  float coneAngle = 45.0f;     // degrees around the up axis; 180 sprays in every direction
  bool fadeOut = true;
  float emissionRate = 0.0f;   // particles per second while playing
  int burstCount = 0;          // emitted on the first step after Play (and after each enable with playOnAwake)
  bool playOnAwake = false;
  int maxParticles = 1000;
  bool additive = false;       // blend by adding light (sparkles) instead of alpha
  std::string texturePath;     // optional; a soft round dot when empty

  void Emit(int count);
  void Play();
  // Stops emitting; live particles finish unless clear is true.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || pendingBurst_ > 0 || !particles_.empty(); }

  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation (Update calls it with the frame's time).
  void Simulate(float dt);
  const Texture* texture() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Spawn();
  void Advance(float dt);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitCarry_ = 0.0f;
  int pendingBurst_ = 0;
  mutable std::shared_ptr<Texture> texture_;
  mutable std::string loadedTexture_;
};

}  // namespace engine
