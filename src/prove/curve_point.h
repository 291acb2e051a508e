// Points of y^2 = x^3 + a x + b modulo n, and the test at the heart of every elliptic-curve step,
// shared by the up-run (which looks for a curve and point that pass) and the certificate checker.
#pragma once

#include "engine/gmp_include.h"

#include <functional>

namespace prove {

enum class PointCheck {
  kPasses,          // s P != O and q (s P) = O at every prime of n
  kSingular,        // 4a^3 + 27b^2 is not prime to n
  kSPIsInfinity,    // s P = O
  kOrderIsNotQ,     // q (s P) != O
  kNotInvertible,   // a value met on the way shares a factor with n: n is composite
  kStopped,         // stop() said yes on the way
};

// With b = y^2 - x^3 - a x (mod n): whether s P and q (s P) are as a step needs, for q >= 2.
// A pass shows, for every prime p of n, a point of order exactly q (if q is prime) on the curve
// modulo p: the projective formulas used turn every exceptional case into Z = 0, which is
// refused, so a pass cannot come from a degenerate computation.
// stop (may be empty) is asked every 64 bits of the multipliers.
PointCheck CheckPoint(mpz_srcptr n, mpz_srcptr a, mpz_srcptr x, mpz_srcptr y, mpz_srcptr s, mpz_srcptr q,
                      const std::function<bool()>& stop = {});

}  // namespace prove
