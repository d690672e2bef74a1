// See ../ToolchainGaps.hpp.
#pragma once
#include "../ToolchainGaps.hpp"
