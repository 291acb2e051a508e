// Splitting a candidate curve order m = n + 1 - t into s, its part made of small primes, and the
// rest q, the next number of the chain when it is a probable prime.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gmp_include.h"

namespace prove {

class OrderSieve {
 public:
  // Prepares n's residues for the primes below bound (at most 2^22).
  OrderSieve(mpz_srcptr n, uint32_t bound);
  // m = n + 1 - t = s * q with s the product of the prime powers below the bound in m.
  void Split(mpz_srcptr t, mpz_ptr s, mpz_ptr q) const;

 private:
  mpz_srcptr n_;
  size_t primes_ = 0;                  // how many of SievePrimes() are used
  std::vector<uint32_t> nResidues_;    // n mod p for each of them
};

// The primes below 2^22, in order.
const std::vector<uint32_t>& SievePrimes();

}  // namespace prove
