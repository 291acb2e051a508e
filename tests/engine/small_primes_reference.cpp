// The small-prime data the slow way, for the test and the benchmark that compare start-up's
// sieve and product tree with it.
#include "engine/small_primes_reference.h"

#include "engine/small_primes.h"

namespace reference {

void BuildSmallPrimeDataNaive(BigInt& product, std::array<int64_t, 1001>& table) {
  table.fill(0);
  BigInt p;
  mpz_set_ui(p.get(), 3);
  mpz_set_ui(product.get(), 1);
  for (int64_t i = 1; i <= engine::kSmallPrimeCount; ++i) {
    mpz_nextprime(p.get(), p.get());
    const unsigned long v = mpz_get_ui(p.get());
    mpz_mul_ui(product.get(), product.get(), v);
    if (i <= engine::kSmallPrimeTableSize) table[i] = static_cast<int64_t>(v);
  }
}

}  // namespace reference
