// Residues of t are taken for products of a few primes at a time (one division of t per 64-bit
// product), which is what makes a sieve of tens of thousands of primes cheap for each candidate.
#include "prove/order_sieve.h"

#include <algorithm>

namespace prove {
namespace {

constexpr uint32_t kLimit = 1u << 22;

std::vector<uint32_t> MakePrimes() {
  std::vector<bool> composite(kLimit, false);
  std::vector<uint32_t> primes;
  for (uint32_t i = 2; i < kLimit; ++i) {
    if (composite[i]) continue;
    primes.push_back(i);
    for (uint64_t j = uint64_t{i} * i; j < kLimit; j += i) composite[j] = true;
  }
  return primes;
}

// Groups of consecutive primes whose product fits 64 bits: [begin, end) and the product.
struct Group {
  size_t begin, end;
  unsigned long product;
};

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = [] {
    const std::vector<uint32_t>& primes = SievePrimes();
    std::vector<Group> out;
    for (size_t i = 0; i < primes.size();) {
      Group g{i, i, 1};
      while (g.end < primes.size() && (unsigned __int128)g.product * primes[g.end] <= ~0ul) g.product *= primes[g.end++];
      out.push_back(g);
      i = g.end;
    }
    return out;
  }();
  return groups;
}

}  // namespace

const std::vector<uint32_t>& SievePrimes() {
  static const std::vector<uint32_t> primes = MakePrimes();
  return primes;
}

OrderSieve::OrderSieve(mpz_srcptr n, uint32_t bound) : n_(n) {
  const std::vector<uint32_t>& primes = SievePrimes();
  primes_ = static_cast<size_t>(std::lower_bound(primes.begin(), primes.end(), std::min(bound, kLimit)) - primes.begin());
  nResidues_.resize(primes_);
  for (const Group& g : Groups()) {
    if (g.begin >= primes_) break;
    const unsigned long r = mpz_fdiv_ui(n, g.product);
    for (size_t i = g.begin; i < g.end && i < primes_; ++i) nResidues_[i] = static_cast<uint32_t>(r % primes[i]);
  }
}

void OrderSieve::Split(mpz_srcptr t, mpz_ptr s, mpz_ptr q) const {
  const std::vector<uint32_t>& primes = SievePrimes();
  mpz_add_ui(q, n_, 1);
  mpz_sub(q, q, t);
  mpz_set_ui(s, 1);
  for (const Group& g : Groups()) {
    if (g.begin >= primes_) break;
    const unsigned long r = mpz_fdiv_ui(t, g.product);
    for (size_t i = g.begin; i < g.end && i < primes_; ++i) {
      const uint32_t p = primes[i];
      // m = n + 1 - t (mod p)
      const uint64_t m = (uint64_t{nResidues_[i]} + 1 + p - r % p) % p;
      if (m != 0) continue;
      while (mpz_divisible_ui_p(q, p)) {
        mpz_divexact_ui(q, q, p);
        mpz_mul_ui(s, s, p);
      }
    }
  }
}

}  // namespace prove
