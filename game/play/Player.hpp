#pragma once
// The blade's contact router for the track, fruit, bends, obstacles and the finish.
#include "engine/core/Component.hpp"

namespace brevo {

class Player : public engine::Component {
 public:
  // Acts on the first tag that matches, in the order obstacle, road, fruit, bend, bend end, finish,
  // by telling the run controller of the blade's scene.
  void HandleContact(engine::GameObject* other);

  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};

}  // namespace brevo
