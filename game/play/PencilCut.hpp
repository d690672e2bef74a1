#pragma once
// The blade's tip, drawn in the current skin's material.
#include "engine/core/Component.hpp"
#include "game/frame/TTEvent.hpp"
#include "game/frame/TTEventSubscription.hpp"

namespace brevo {

class PencilCut : public engine::Component {
 public:
  void Start() override;
  void OnUpdateSkin(const TTEvent& e);
  void OnUpdateSkin();

 private:
  TTEventSubscription events_;
};

}  // namespace brevo
