// The conditions of the N - 1 proof, shared by its prover and the checker so that both ask the
// same of a certificate: a Pocklington witness for a prime p of N - 1, and the size of the
// factored part F with the Brillhart-Lehmer-Selfridge criterion.
#pragma once

#include "prove/num.h"

namespace prove {

// Whether x < 2^64, where a prime stands in a certificate without a proof of its own.
bool Below2To64(mpz_srcptr x);

// a = the first of 2, 3, ..., 999 with a^(n-1) = 1 and gcd(a^((n-1)/p) - 1, n) = 1 (mod n);
// false when none is.
bool FindWitness(mpz_srcptr n, mpz_srcptr p, Num& a);
// Whether the given a is such a witness.
bool WitnessHolds(mpz_srcptr n, mpz_srcptr p, mpz_srcptr a);

// With every prime of n being 1 modulo f (Pocklington): whether that makes n prime, that is
// f^2 > n, or f^3 > n and c1^2 - 4 c2 no square for n = 1 + c1 f + c2 f^2.
enum class FactoredPart { kEnough, kBelowCubeRoot, kSquareCriterion };
FactoredPart CheckFactoredPart(mpz_srcptr n, mpz_srcptr f);

}  // namespace prove
