#pragma once
// A debugging aid for level templates: writes the blade's contacts to the log.
#include "engine/core/Component.hpp"

#include <string>

namespace brevo {

class BrevoPlayer : public engine::Component {
 public:
  std::string collisionTemplate;  // template path; kept for authoring, not used

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace brevo
