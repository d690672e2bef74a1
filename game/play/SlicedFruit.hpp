#pragma once
// Labels a half of a cut fruit in level templates; it does nothing by itself.
#include "engine/core/Component.hpp"

namespace brevo {

class SlicedFruit : public engine::Component {};

}  // namespace brevo
