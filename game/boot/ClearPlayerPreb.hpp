#pragma once
// Debug helper: placed in a scene, it wipes every stored setting (the profile included) on its
// first frame, so that a build starts as a first install.
#include "engine/core/Component.hpp"

namespace brevo {

class ClearPlayerPreb : public engine::Component {
 public:
  void Start() override;
};

}  // namespace brevo
