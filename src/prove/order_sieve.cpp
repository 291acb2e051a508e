// Groups of 32 orders: the primorial modulo their product, then modulo each order, and the prime
// powers of m drawn out with gcds. The primorials are made once per bound and kept.
#include "prove/order_sieve.h"

#include <map>
#include <memory>
#include <mutex>

namespace prove {
namespace {

constexpr size_t kGroup = 32;

const Num& Primorial(uint32_t bound) {
  static std::mutex mutex;
  static std::map<uint32_t, std::unique_ptr<Num>> made;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<Num>& p = made[bound];
  if (!p) {
    p = std::make_unique<Num>();
    mpz_primorial_ui(*p, bound);
  }
  return *p;
}

}  // namespace

void SplitOrders(mpz_srcptr n, uint32_t bound, const std::vector<const Num*>& traces, Workers& workers,
                 std::vector<Num>& s, std::vector<Num>& q) {
  const Num& primes = Primorial(bound);
  s.assign(traces.size(), Num());
  q.assign(traces.size(), Num());
  const size_t groups = (traces.size() + kGroup - 1) / kGroup;
  workers.ForEach(groups, [&](size_t g) {
    const size_t from = g * kGroup, to = std::min(traces.size(), from + kGroup);
    Num product(1L), reduced, r, d;
    for (size_t i = from; i < to; ++i) {
      mpz_add_ui(q[i], n, 1);
      mpz_sub(q[i], q[i], *traces[i]);
      mpz_mul(product, product, q[i]);
    }
    mpz_mod(reduced, primes, product);
    for (size_t i = from; i < to; ++i) {
      mpz_mod(r, reduced, q[i]);
      mpz_set_ui(s[i], 1);
      // gcd(m, primorial) holds each prime of m below the bound once; repeat for the powers.
      mpz_gcd(d, q[i], r);
      while (mpz_cmp_ui(d, 1) > 0) {
        mpz_divexact(q[i], q[i], d);
        mpz_mul(s[i], s[i], d);
        mpz_gcd(d, q[i], d);
      }
    }
  });
}

const std::vector<uint32_t>& SmallPrimes() {
  static const std::vector<uint32_t> primes = [] {
    constexpr uint32_t kLimit = 1u << 20;
    std::vector<bool> composite(kLimit, false);
    std::vector<uint32_t> out;
    for (uint32_t i = 2; i < kLimit; ++i) {
      if (composite[i]) continue;
      out.push_back(i);
      for (uint64_t j = uint64_t{i} * i; j < kLimit; j += i) composite[j] = true;
    }
    return out;
  }();
  return primes;
}

}  // namespace prove
