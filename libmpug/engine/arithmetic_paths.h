// Which fast arithmetic this process uses: the start-up comparison of each fast path with GMP,
// which switches off a path that disagrees, and the description `--version` prints.
#pragma once

#include <gmp.h>

#include <string>

#include "power_engine.h"

namespace mpug {

// 2^e mod m through `run` (its method and kernels) against mpz_powm, for a random odd modulus of
// `bits` bits from rs and a short random exponent: false when they differ or when the path's own
// checks had to redo a product.
bool PathAgreesWithGmp(const PowerRun& run, size_t bits, gmp_randstate_t rs);

// Runs each fast path this processor would use (the IFMA form, the transform with the kernels
// chosen here) on a few moduli of the sizes it covers against mpz_powm, in a few milliseconds; a
// path that disagrees, or whose products fail their own checks, is switched off for the process.
// Later calls do nothing.
void CheckFastPathsAgainstGmp();

// One line, such as "IFMA Montgomery from 1,480 to 7,015 bits (the Lucas chain from 670 to
// 4,649), transform (avx2+fma) from 7,016 to 4,000,000 bits, team of 15 from 170,000 bits, GMP
// for the rest", then one line per path switched off or unused, with why.
std::string DescribeArithmetic();

}  // namespace mpug
