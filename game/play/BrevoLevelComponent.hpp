#pragma once
// On the root of every level template: finds the level's finish and bend markers.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace brevo {

class BrevoLevelComponent : public engine::Component {
 public:
  static constexpr const char* SUCCESS_TAG = "Success";
  static constexpr const char* CURVE_TAG = "Curve";

  engine::Handle<engine::GameObject> success;
  engine::Handle<engine::GameObject> curve;

  void Init();
  void InitSuccess();
};

}  // namespace brevo
