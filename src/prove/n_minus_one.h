// The N - 1 proof for numbers whose N - 1 factors far enough: trial division, then a few curves of
// GMP-ECM on what is left, until the factored part F exceeds N^(1/3) (Pocklington with the
// Brillhart-Lehmer-Selfridge criterion). Tried before the elliptic-curve proof, since it is
// cheap when it works and quick to give up on.
#pragma once

#include <functional>

#include "prove/certificate.h"

namespace prove {

// cert for the probable prime n >= 2^64; false when n - 1 does not factor far enough this way.
bool ProveByNMinusOne(mpz_srcptr n, const std::function<bool()>& stop, NMinusOneCert& cert);

}  // namespace prove
