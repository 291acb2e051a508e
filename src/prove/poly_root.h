// One root modulo a probable prime n of a polynomial that splits there into distinct linear
// factors, as a class polynomial does for the numbers its discriminant serves.
#pragma once

#include <functional>
#include <vector>

#include "prove/num.h"

namespace prove {

// root = a root of sum coeffs[i] x^i modulo n, the same on every run. False when none was found
// (the polynomial does not split, so n is no prime) or when stop() said yes on the way.
bool SplitRoot(mpz_ptr root, const std::vector<Num>& coeffs, mpz_srcptr n, const std::function<bool()>& stop);

}  // namespace prove
