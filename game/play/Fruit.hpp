#pragma once
// A cuttable fruit of a level (tagged "Fruit"); its kind picks the cut faces' material and the
// colour of the juice burst.
#include "engine/core/Component.hpp"

#include <cstdint>

namespace brevo {

class Fruit : public engine::Component {
 public:
  std::int32_t fruitId = 0;
};

}  // namespace brevo
