#pragma once
// The entry trigger of a bend: which way the track turns, and about which point.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "game/play/GameStep.hpp"

namespace brevo {

class BrevoBend : public engine::Component {
 public:
  Dir direction = Dir::Right;
  engine::Handle<engine::GameObject> center;
};

}  // namespace brevo
