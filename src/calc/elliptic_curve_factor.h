// The elliptic-curve search for a factor of a composite below 2^127, used once rho has had its short try.
#pragma once

#include <atomic>

#include "calc/montgomery128.h"

namespace calc {

// A proper factor of n (odd, composite, not a perfect power, below 2^127), trying curve after
// curve with growing bounds; 0 when stop is raised first (looked at between curves and stages).
u128 EllipticCurveFactor(u128 n, const std::atomic<bool>& stop);

}  // namespace calc
