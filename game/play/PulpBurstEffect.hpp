#pragma once
// On the juice-burst template: the particle system whose start colour follows the fruit.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace brevo {

class PulpBurstEffect : public engine::Component {
 public:
  engine::Handle<engine::ParticleSystem> particle;
};

}  // namespace brevo
