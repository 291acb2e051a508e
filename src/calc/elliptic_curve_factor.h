// The elliptic-curve search for a factor of a composite below 2^190 (about 57 digits).
#pragma once

#include <atomic>

#include "engine/bigint.h"

namespace calc {

// The modulus bound of the search (native three-word arithmetic).
inline constexpr unsigned kEllipticCurveMaxBits = 190;

// d = a proper factor of n (odd, composite, not a perfect power, below 2^190), trying curve after
// curve with growing bounds. Returns false when stop is raised first (looked at between curves
// and stages).
bool EllipticCurveFactor(mpz_t d, const mpz_t n, const std::atomic<bool>& stop);

}  // namespace calc
