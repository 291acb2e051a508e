// The orders a curve with complex multiplication by discriminant D can have over F_n: from
// 4n = u^2 + |D| v^2 (Cornacchia's algorithm), m = n + 1 - t for the traces t that D allows.
#pragma once

#include <cstdint>
#include <vector>

#include "prove/num.h"

namespace prove {

// The traces t (two for most D, four for -4, six for -3), or none when 4n is not u^2 + |D| v^2.
// sqrtD is a square root of D modulo n; n is a probable prime above |D| / 4.
std::vector<Num> CurveTraces(mpz_srcptr n, int64_t d, mpz_srcptr sqrtD);

}  // namespace prove
