// The Baillie-PSW probable-prime test: strong base-2 Miller-Rabin and strong Lucas (Selfridge).
#pragma once

#include <gmp.h>

#include <atomic>

namespace mpug {

// With stop (may be null), each of the three below looks at it before every squaring and gives
// false as soon as it is raised: a caller that raised it treats that answer as unknown.

// Strong probable prime to base 2; n odd and > 3.
bool StrongProbablePrimeBase2(mpz_srcptr n, const std::atomic<bool>* stop = nullptr);
// Strong Lucas probable prime with Selfridge's D, P = 1, Q = (1 - D) / 4; n odd, > 3 and not a
// perfect square (a square has no D with Jacobi symbol -1).
bool StrongLucasProbablePrime(mpz_srcptr n, const std::atomic<bool>* stop = nullptr);
// The full test for a candidate known to have no prime factor below 100: Miller-Rabin first,
// because it rejects almost every composite at the cost of one exponentiation.
bool BpswWithoutSmallFactors(mpz_srcptr n, const std::atomic<bool>* stop = nullptr);
// The full test for any integer: 1 probable prime, 0 composite (n < 2 is not prime).
bool IsBpswProbablePrime(mpz_srcptr n);

}  // namespace mpug
