// Class polynomials: the Hilbert class polynomial H_D, whose roots modulo n are the j-invariants
// of the curves with complex multiplication by D. Computed once per D and kept for the run.
#pragma once

#include <cstdint>
#include <vector>

#include "prove/num.h"

namespace prove {

// H_D's coefficients, constant term first (monic, degree h(D)). Safe to call from any thread.
const std::vector<Num>& HilbertClassPolynomial(int64_t d);

}  // namespace prove
