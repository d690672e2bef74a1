#pragma once
// A prop that rises slowly and drops fast inside its container's bounds, only while the run goes.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/geometry/Bounds.hpp"

namespace brevo {

class BrevoGameView;

class BrevoMoveUpDown : public engine::Component {
 public:
  engine::Handle<engine::GameObject> container;
  engine::Bounds bounds;
  float moveUpSpeed = 0.5f;
  float moveDownSpeed = 2.0f;
  float moveSpeed = 0.0f;

  void Start() override;
  void Update() override;

 private:
  // The run controller of the prop's scene, looked up until it has started.
  engine::Handle<BrevoGameView> view_;
};

}  // namespace brevo
