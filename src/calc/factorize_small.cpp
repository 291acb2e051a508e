// Factoring numbers of a few dozen digits: trial division, then Pollard-Brent rho, native 128-bit
// Montgomery arithmetic for cofactors below 2^127 and GMP above.
#include "calc/factorize_small.h"

#include <algorithm>
#include <cstdint>
#include <deque>

namespace calc {
namespace {

using u64 = uint64_t;
using u128 = unsigned __int128;

static_assert(GMP_NUMB_BITS == 64, "the 128-bit path reads two 64-bit limbs");

// Trial divisors 2, 3, 5, 7, 9, ... below this bound; the odd composites among them never divide
// once their prime factors are removed.
constexpr unsigned long kTrialBound = 1ul << 16;
// Differences multiplied together before one gcd; stop is looked at once per batch.
constexpr int kBatch = 256;
// Repetitions of GMP's primality check (BPSW followed by further Miller-Rabin rounds).
constexpr int kPrimeReps = 30;

bool Stopped(const std::atomic<bool>& stop) { return stop.load(std::memory_order_relaxed); }

// hi:lo = a * b.
void Mul256(u128 a, u128 b, u128& hi, u128& lo) {
  const u128 a0 = static_cast<u64>(a), a1 = a >> 64, b0 = static_cast<u64>(b), b1 = b >> 64;
  const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
  lo = static_cast<u64>(p00) | (mid << 64);
  hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// Multiplication modulo an odd n < 2^127 in Montgomery form (R = 2^128). The rho map only needs a
// fixed pseudo-random polynomial modulo every factor of n, so values are never converted.
class Montgomery {
 public:
  explicit Montgomery(u128 n) : n_(n) {
    u128 inv = n;  // correct to 3 bits for odd n; each step doubles the correct bits
    for (int i = 0; i < 6; ++i) inv *= 2 - n * inv;
    negInv_ = -inv;
  }
  u128 Mul(u128 a, u128 b) const {
    u128 hi, lo, mh, ml;
    Mul256(a, b, hi, lo);
    Mul256(lo * negInv_, n_, mh, ml);
    // lo + ml is 0 modulo 2^128 and carries exactly when lo is not 0.
    const u128 r = hi + mh + (lo != 0);
    return r >= n_ ? r - n_ : r;
  }
  u128 Add(u128 a, u128 b) const {
    const u128 r = a + b;
    return r >= n_ ? r - n_ : r;
  }

 private:
  u128 n_;
  u128 negInv_;
};

u128 Gcd(u128 a, u128 b) {
  while (b != 0) {
    const u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

u128 Diff(u128 a, u128 b) { return a > b ? a - b : b - a; }

// Brent's cycle search for y -> y^2 + c modulo n (odd, composite, below 2^127): a factor of n,
// n itself when this c fails, 0 when stopped.
u128 BrentRho128(u128 n, u128 c, const std::atomic<bool>& stop) {
  const Montgomery m(n);
  auto f = [&](u128 v) { return m.Add(m.Mul(v, v), c); };
  u128 y = 2, x = 2, ys = 2, q = 1, g = 1;
  for (u64 r = 1; g == 1; r *= 2) {
    x = y;
    for (u64 i = 0; i < r; ++i) y = f(y);
    for (u64 k = 0; k < r && g == 1; k += kBatch) {
      if (Stopped(stop)) return 0;
      ys = y;
      const u64 steps = std::min<u64>(kBatch, r - k);
      for (u64 i = 0; i < steps; ++i) {
        y = f(y);
        q = m.Mul(q, Diff(x, y));
      }
      g = Gcd(q, n);
    }
  }
  // The batch held the factor of n more than once: step again from its start, one gcd a step.
  if (g == n) {
    do {
      ys = f(ys);
      g = Gcd(Diff(x, ys), n);
    } while (g == 1);
  }
  return g;
}

// The same search with GMP arithmetic, for cofactors of 2^127 and more. g = the result.
void BrentRhoBig(mpz_t g, const mpz_t n, unsigned long c, const std::atomic<bool>& stop) {
  BigInt y, x, ys, q, t;
  mpz_set_ui(y.get(), 2);
  mpz_set_ui(q.get(), 1);
  mpz_set_ui(g, 1);
  auto f = [&](mpz_t v) {
    mpz_mul(t.get(), v, v);
    mpz_add_ui(t.get(), t.get(), c);
    mpz_mod(v, t.get(), n);
  };
  for (u64 r = 1; mpz_cmp_ui(g, 1) == 0; r *= 2) {
    mpz_set(x.get(), y.get());
    for (u64 i = 0; i < r; ++i) f(y.get());
    for (u64 k = 0; k < r && mpz_cmp_ui(g, 1) == 0; k += kBatch) {
      if (Stopped(stop)) {
        mpz_set_ui(g, 0);
        return;
      }
      mpz_set(ys.get(), y.get());
      const u64 steps = std::min<u64>(kBatch, r - k);
      for (u64 i = 0; i < steps; ++i) {
        f(y.get());
        mpz_sub(t.get(), x.get(), y.get());
        mpz_mul(t.get(), q.get(), t.get());
        mpz_mod(q.get(), t.get(), n);
      }
      mpz_gcd(g, q.get(), n);
    }
  }
  if (mpz_cmp(g, n) == 0) {
    do {
      f(ys.get());
      mpz_sub(t.get(), x.get(), ys.get());
      mpz_gcd(g, t.get(), n);
    } while (mpz_cmp_ui(g, 1) == 0);
  }
}

u128 ToU128(const mpz_t v) {
  return (static_cast<u128>(mpz_getlimbn(v, 1)) << 64) | static_cast<u128>(mpz_getlimbn(v, 0));
}

void FromU128(mpz_t v, u128 value) {
  mpz_set_ui(v, static_cast<u64>(value >> 64));
  mpz_mul_2exp(v, v, 64);
  mpz_add_ui(v, v, static_cast<u64>(value));
}

// d = a proper factor of the odd composite n (not a perfect power); false when stopped first.
bool FindFactor(mpz_t d, const mpz_t n, const std::atomic<bool>& stop) {
  const bool native = mpz_sizeinbase(n, 2) < 127;
  for (unsigned long c = 1;; ++c) {
    if (native) {
      const u128 n128 = ToU128(n);
      const u128 g = BrentRho128(n128, c, stop);
      if (g == 0) return false;
      if (g != n128) {
        FromU128(d, g);
        return true;
      }
    } else {
      BrentRhoBig(d, n, c, stop);
      if (mpz_sgn(d) == 0) return false;
      if (mpz_cmp(d, n) != 0) return true;
    }
  }
}

// root = the k-th root of n for the largest k that gives an exact one; returns k (1 when none).
// The prime factors of n exceed the trial bound, which caps k.
unsigned long PerfectPower(mpz_t root, const mpz_t n) {
  const unsigned long bits = mpz_sizeinbase(n, 2);
  for (unsigned long k = bits / 16 + 1; k >= 2; --k)
    if (mpz_root(root, n, k) != 0) return k;
  return 1;
}

// Positive numbers without leading zeros: shorter is smaller, equal lengths compare as text.
bool NumericLess(const DigitString& a, const DigitString& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

Factorization FactorizeSmall(const BigInt& x, const std::atomic<bool>& stop) {
  Factorization result;
  if (mpz_cmp_ui(x.get(), 1) <= 0) return result;

  BigInt q;
  mpz_set(q.get(), x.get());
  for (unsigned long a = 2; a < kTrialBound; a += (a == 2 ? 1 : 2)) {
    if (mpz_cmp_ui(q.get(), a * a) < 0) break;
    while (mpz_divisible_ui_p(q.get(), a)) {
      result.primes.push_back(std::to_string(a));
      mpz_tdiv_q_ui(q.get(), q.get(), a);
    }
  }

  // The cofactors still to look at; each is 1, a prime or a composite to split.
  std::deque<BigInt> pending;
  mpz_set(pending.emplace_back().get(), q.get());
  BigInt unfactored, n, d;
  mpz_set_ui(unfactored.get(), 1);
  while (!pending.empty()) {
    mpz_swap(n.get(), pending.back().get());
    pending.pop_back();
    if (mpz_cmp_ui(n.get(), 1) == 0) continue;
    // Below the square of the trial bound every cofactor is prime.
    if (mpz_cmp_ui(n.get(), kTrialBound * kTrialBound) < 0 || mpz_probab_prime_p(n.get(), kPrimeReps)) {
      result.primes.push_back(BigIntToDigits(n));
      continue;
    }
    if (const unsigned long k = PerfectPower(d.get(), n.get()); k > 1) {
      for (unsigned long i = 0; i < k; ++i) mpz_set(pending.emplace_back().get(), d.get());
      continue;
    }
    if (!FindFactor(d.get(), n.get(), stop)) {
      mpz_mul(unfactored.get(), unfactored.get(), n.get());
      continue;
    }
    mpz_set(pending.emplace_back().get(), d.get());
    mpz_divexact(pending.emplace_back().get(), n.get(), d.get());
  }

  std::sort(result.primes.begin(), result.primes.end(), NumericLess);
  if (mpz_cmp_ui(unfactored.get(), 1) != 0) result.unfactored = BigIntToDigits(unfactored);
  return result;
}

std::string FactorLine(const Factorization& f) {
  std::string line;
  for (const DigitString& p : f.primes) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  return line;
}

}  // namespace calc
