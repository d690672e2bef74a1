#pragma once
// A door that breaks, once, when the blade passes through it; the pieces go 3 s later.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace brevo {

class BrevoDoor : public engine::Component {
 public:
  static constexpr float PIECES_LIFETIME = 3.0f;

  engine::Handle<engine::GameObject> ndDoorSegment;
  engine::Handle<engine::GameObject> ndDoor;
  bool entered = false;

  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace brevo
