#include "game/services/AudioData.hpp"

// AudioData has no behaviour of its own; this unit keeps the header's vtable in one place.
