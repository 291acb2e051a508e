// Complete factorisation of the short numbers Fact accepts: the prime factors, ascending, with multiplicity.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/bigint.h"
#include "engine/digit_string.h"

namespace calc {

struct Factorization {
  // Every prime factor found, in ascending order, repeated by multiplicity.
  std::vector<DigitString> primes;
  // The product of the composite parts left unsplit when stop was raised; "" when complete.
  DigitString unfactored;
};

// Factors x completely: trial division, then Pollard-Brent rho and the elliptic-curve method on
// each composite cofactor, every cofactor's primality checked (GMP's BPSW test with further
// Miller-Rabin rounds). 0, 1 and
// negative numbers have no factors. The search for a split looks at stop between batches and
// leaves what it has not split in `unfactored` once it is raised.
Factorization FactorizeSmall(const BigInt& x, const std::atomic<bool>& stop);

// The result line: the primes separated by single spaces ("2 2 3" for 12, "" for 1).
std::string FactorLine(const Factorization& f);

}  // namespace calc
