#pragma once
// Knocks against frame props and the blade with a sound and a light buzz.
#include "engine/core/Component.hpp"

namespace brevo {

class PencilBody : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace brevo
