// The Baillie-PSW probable-prime test: strong base-2 Miller-Rabin and strong Lucas (Selfridge).
#pragma once

#include <gmp.h>

namespace mpug {

// Strong probable prime to base 2; n odd and > 3.
bool StrongProbablePrimeBase2(mpz_srcptr n);
// Strong Lucas probable prime with Selfridge's D, P = 1, Q = (1 - D) / 4; n odd, > 3 and not a
// perfect square (a square has no D with Jacobi symbol -1).
bool StrongLucasProbablePrime(mpz_srcptr n);
// The full test for a candidate known to have no prime factor below 100: Miller-Rabin first,
// because it rejects almost every composite at the cost of one exponentiation.
bool BpswWithoutSmallFactors(mpz_srcptr n);
// The full test for any integer: 1 probable prime, 0 composite (n < 2 is not prime).
bool IsBpswProbablePrime(mpz_srcptr n);

}  // namespace mpug
