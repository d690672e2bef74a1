#pragma once
// A numeric tag a scene puts on one of its objects, for the scene's own bookkeeping; nothing in
// the game reads it.
#include "engine/core/Component.hpp"

#include <cstdint>

namespace brevo {

class IdComponent : public engine::Component {
 public:
  std::int32_t tag = 0;

  // The component type "IdComponent" with its field "tag"; calling again is harmless.
  static void Register();
};

}  // namespace brevo
