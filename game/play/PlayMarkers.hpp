#pragma once
// Components that only label objects of level templates. They have no fields and no behaviour, so
// they share one header rather than six empty pairs of files.
#include "engine/core/Component.hpp"

#include <cstdint>

namespace brevo {

class BrevoKey : public engine::Component {};
class BrevoObstacle : public engine::Component {};
class BrevoChestBox : public engine::Component {};
class BrevoBottom : public engine::Component {};
class BrevoRoad : public engine::Component {};
class PencilS : public engine::Component {};

// A group number for level authoring; the game does not read it.
class BottomObstacle : public engine::Component {
 public:
  std::int32_t group = 0;
};

}  // namespace brevo
