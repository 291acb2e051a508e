// Square roots modulo a probable prime, chosen the same way on every run (so a proof does not
// depend on chance or on the thread that computed it).
#pragma once

#include "engine/gmp_include.h"

namespace prove {

// root = a square root of a modulo the odd probable prime n (0 <= root < n). False when a is not a
// square modulo n, or when the result does not square to a (n is then not prime).
bool SqrtMod(mpz_ptr root, mpz_srcptr a, mpz_srcptr n);

}  // namespace prove
