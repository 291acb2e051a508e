// The program's power screen, over the exponents of the small-prime table built at start-up.
#pragma once

#include "generate/perfect_power.h"

namespace gen {

// The screen over engine::SmallPrimeTable(), built on first use (after the table is built).
const PowerScreen& SmallPrimePowerScreen();

}  // namespace gen
