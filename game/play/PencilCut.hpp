#pragma once
// The blade's tip, drawn in the current skin's material.
#include "engine/core/Component.hpp"
#include "game/frame/TTEvent.hpp"

namespace brevo {

class PencilCut : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  void OnUpdateSkin(const TTEvent& e);
  void OnUpdateSkin();

 private:
  bool subscribed_ = false;
};

}  // namespace brevo
