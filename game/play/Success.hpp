#pragma once
// The finish marker of a level; its effect is shown when the run is won.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace brevo {

class Success : public engine::Component {
 public:
  engine::Handle<engine::GameObject> effect;

  void Init() {}
};

}  // namespace brevo
