#pragma once
// Tags a sound object made by AudioPlayer with its audio name ("Sounds/" + key), the name the
// player's lookups compare, exactly and case-sensitively.
#include "engine/core/Component.hpp"

#include <string>

namespace brevo {

class AudioData : public engine::Component {
 public:
  std::string TypeName() const override { return "AudioData"; }

  std::string name;
};

}  // namespace brevo
